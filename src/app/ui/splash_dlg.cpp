/*
 * A frameless, topmost splash widget that shows one pixmap in a label, sized to it and centred on
 * the primary screen. ShowForStart installs an application-wide event filter and a close timer.
 * The widget deletes itself on close, and its destructor removes the filter.
 */
#include "app/ui/splash_dlg.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "app/ui/pictures.h"

CSplashDlg::CSplashDlg(const QString& picturePath, const QString& applicationName)
    : CSplashDlg(PictureFileOr(picturePath,
                               [&applicationName] { return SplashPicture(applicationName); })) {}

CSplashDlg::CSplashDlg(const QPixmap& picture)
    : QWidget(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint) {
  setObjectName(QString::number(kDialogId));
  setAttribute(Qt::WA_DeleteOnClose);
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen both factors stay 1; at 144 dots per inch they are 1.5.
  qreal dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
  qreal dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
  m_scaleX = static_cast<float>(dpiX / 96.0);
  m_scaleY = static_cast<float>(dpiY / 96.0);
  m_picture = new QLabel(this);
  m_picture->setObjectName(QString::number(kPicture));
  m_picture->setPixmap(picture);
  m_picture->resize(picture.size());
  // An empty picture still gives the window its design size.
  resize(picture.size().isEmpty() ? QSize(kSplashWidth, kSplashHeight) : picture.size());
  if (screen) move(screen->availableGeometry().center() - rect().center());
}

CSplashDlg::~CSplashDlg() { qApp->removeEventFilter(this); }

void CSplashDlg::ShowForStart() {
  qApp->installEventFilter(this);
  show();
  raise();
  QTimer::singleShot(kShowMs, this, &QWidget::close);
}

bool CSplashDlg::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      // The filter is removed first so later presses queue no more closes. The close is queued and
      // the base answer returned, so the press still reaches its target.
      qApp->removeEventFilter(this);
      QTimer::singleShot(0, this, &QWidget::close);
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}
