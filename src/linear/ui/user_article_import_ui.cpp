/*
 * Lets the user pick an article file and runs the user-article import on it behind a wait cursor.
 * It then reports the lines the import refused, any index error and the import's closing message.
 * RefusedLinesText turns the refused lines into one message text, and the caller learns from the
 * result whether the articles changed.
 */
#include "linear/ui/user_article_import_ui.h"

#include <QApplication>

#include "app/message_box_codes.h"
#include "app/message_text.h"
#include "app/ui/shell_dialogs.h"
#include "app/ui/window_translation.h"
#include "linear/local_articles.h"
#include "linear/ui/linear_environment.h"

namespace {

constexpr int kMsgRefusedTitle = 33041;
constexpr int kMsgNotText = 33048;
// At most this many refused lines are listed; any others show as a trailing ellipsis.
constexpr std::size_t kMostListed = 20;

int RefusalMessage(EArticleRefusal why) {
  switch (why) {
    case EArticleRefusal::kNoReference: return 33042;
    case EArticleRefusal::kBadPrice: return 33043;
    case EArticleRefusal::kPriceTooLarge: return 33044;
    case EArticleRefusal::kBadQuantity: return 33045;
    case EArticleRefusal::kBadWidth: return 33046;
    case EArticleRefusal::kNotWritten: return 33047;
    case EArticleRefusal::kNotText: return kMsgNotText;
    case EArticleRefusal::kUnknownReference: return 33050;
    case EArticleRefusal::kNotInCodePage: return 33051;
  }
  // Reached only for a value outside the listed cases, which then reads as the not-text message.
  return kMsgNotText;
}

}  // namespace

std::string RefusedLinesText(const CRefusedArticleLines& refused) {
  std::string text = StringText(kMsgRefusedTitle);
  for (std::size_t i = 0; i < refused.size() && i < kMostListed; ++i) {
    const CRefusedArticleLine& line = refused[i];
    text += "\n" + (line.line == 0
                        ? StringText(RefusalMessage(line.why))
                        : FormatMessageTextS(RefusalMessage(line.why), std::to_string(line.line)));
  }
  // With 25 refused lines, the first 20 are listed and then "...".
  if (refused.size() > kMostListed) text += "\n...";
  return text;
}

bool ImportUserArticlesFromFile(QWidget* parent, const CLinearEnvironment& environment,
                                int priceList, int refs) {
  if (!environment.dialogs) return false;
  CUserArticleImport import;
  import.articleFolder = environment.folders.article;
  import.priceList = priceList;
  import.refs = refs;
  import.designField = LocalDesignField(environment.ReadText("Database", "LANG_DESIGN", "1"));
  import.separators = environment.ReadText("Ref", "TxtSep", "");
  // The dialog opens on the first kind: one that shows every file the import reads, so
  // that a user's text file is not hidden behind the replacement table's name.
  const QString chosen = environment.dialogs->ChooseFileToOpen(
      parent, QString::fromStdString(environment.projectsFolder),
      {"ARTICLE.DBU, *.TXT, "
       "*.CSV|Article.dbu;*.txt;*.csv|ARTICLE.DBU|Article.dbu|*.TXT|*.txt|*.CSV|"
       "*.csv||",
       ""});
  if (chosen.isEmpty()) return false;
  // The cursor is restored right after the import and before any message box, so no message is
  // shown under the wait cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const CUserArticleImportOutcome outcome = RunUserArticleImport(import, chosen.toStdString());
  QApplication::restoreOverrideCursor();
  if (!outcome.refused.empty())
    environment.dialogs->Message(parent, QString::fromStdString(RefusedLinesText(outcome.refused)),
                                 kMbOk | kMbIconExclamation);
  if (!outcome.indexError.empty())
    environment.dialogs->Message(parent, QString::fromStdString(outcome.indexError),
                                 kMbOk | kMbIconError);
  // The closing message shows as information when the import changed the articles and as a warning
  // when it did not.
  if (outcome.message != 0)
    environment.dialogs->Message(
        parent, StringQText(outcome.message),
        kMbOk | (outcome.changed ? kMbIconInformation : kMbIconExclamation));
  return outcome.changed;
}
