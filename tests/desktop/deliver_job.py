"""A designer annotates a sample layout and delivers it: a measured dimension, a text,
print to a PDF file, DXF, picture, CSV and workbook, each read back by an independent
reader; then a save, a restart, a reopen from the recent files, and a comparison."""

import csv
import os
import shutil
import subprocess

import checks
import desktop


def click_marked(p, mark):
    """Clicks an element that carries a position mark, as a user finds it on the drawing."""
    owner = next(label[2] for label in checks.labels(p) if label[0] == "2" and label[1] == mark)
    run, index = owner.split(".")
    p.click(*p.element_point(run, int(index)))


def marks(p):
    """The position marks drawn, by their text: where each is on the screen."""
    return {label[1]: label[3] for label in checks.labels(p) if label[0] == "2" and label[3]}


def dark_pixels(shot, rect):
    """How many pixels of a screenshot inside a screen rectangle ("x y w h") are dark."""
    x, y, w, h = (int(v) for v in rect.split()[:4])
    return int(subprocess.run(
        ["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace", "gray",
         "-threshold", "50%", "-negate", "-format", "%[fx:round(mean*w*h)]", "info:"],
        check=True, capture_output=True, text=True).stdout)


def print_to_pdf(p, name):
    """Answers the print dialog with a PDF file beside the document; the drawing's marks
    must be in it."""
    p.wait_modal("Imprimer")
    p.shot("print_dialog")
    path = os.path.join(p.documents, name)
    p.fill("filename", path)
    p.click_text("Imprimer")
    p.wait(lambda: os.path.exists(path) and os.path.getsize(path) > 0, name)
    text = p.wait(lambda: subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True).stdout,
                  f"{name} complete")
    if "B.1" not in text.split():
        raise desktop.StepFailed(f"{name} holds no mark B.1: {text[:300]!r}")


def measured(p):
    return [label[1] for label in checks.labels(p) if label[0] == "9"]


def check_workbook(p, path):
    """The workbook holds the job's totals as the screen shows them, and each run's table
    every line's discount and labour time."""
    rows = checks.read_workbook_rows(path)
    project = {row[0]: row[1] for row in rows if row and row[0]}
    shown = checks.bill_lines(p.bill()[1])
    sold = sum(checks.number(line["Prix de vente"]) or 0 for line in shown)
    weight = sum(checks.number(line["Poids total"]) or 0 for line in shown)
    if abs(project["TotalPrice"] - sold) > 0.011 or abs(project["TotalWeight"] - weight) > 0.011 \
            or not project["TotalLabourTime"]:
        raise desktop.StepFailed(f"the workbook's totals {project} against {sold} and {weight} kg")
    empty, tables = [], 0
    for i, heading in enumerate(rows):
        if "Référence" not in heading:
            continue
        tables += 1
        columns = [heading.index(name) for name in ("Remise", "Temps de pose total")]
        for row in rows[i + 1:]:
            if not row[0]:
                break
            empty += [(row[0], heading[c]) for c in columns if row[c] in (None, "")]
    if tables != len(p.bill()[0]) - 1:
        empty.append(f"{tables} tables for the runs {p.bill()[0]}")
    if empty:
        raise desktop.StepFailed(f"empty cells in the workbook's tables: {empty[:5]}")


def steps(s):
    with s.step("open the QD sample") as p:
        sample = os.path.join(p.documents, "qd_sample.run")
        p.start("/nsplash")
        p.wait_modal("Créer")
        p.click_text("Conception graphique")
        p.wait(lambda: p.dump().get("active") == "layout_document", "the layout window")
        shutil.copy(os.path.join(p.folder, "examples", "qd_sample.run"), sample)
        p.menu("Fichier", "Ouvrir")
        p.file_dialog("Ouvrir", sample)
        p.wait(lambda: "qd_sample" in p.dump()["title"], "qd_sample.run opened")
        p.shot("opened")
        checks.check_marks_match_bill(p)

    with s.step("prices updated, the Total page carries designations and prices") as p:
        p.menu("Ligne", "Mettre à jour les prix")
        p.wait(lambda: "Base tarifaire" in "".join(p.dump()["window"]) or p.dump().get("modal"),
               "the pricing to end")
        while p.dump().get("modal"):
            p.key("Return")
        p.close_window("Base tarifaire")
        tabs, rows = p.bill()
        if not any(current and text == "Total" for text, current in tabs):
            raise desktop.StepFailed(f"the bill's tabs: {tabs}")
        lines = checks.bill_lines(rows)
        checks.check_bill_sums(lines)
        checks.check_every_line_priced(lines)
        if any(not line.get("Désignation", "").strip() for line in lines):
            raise desktop.StepFailed("Total page lines without a designation")
        # The 40 A run's end cover is of the 63 A housing, and says that it serves 40 A.
        covers = [line["Désignation"] for line in lines if line["Référence"].strip() == "QDA63EX4"]
        if not covers or any(" 40 " not in cover for cover in covers):
            raise desktop.StepFailed(f"the end cover of the 40 A run reads {covers}")

    with s.step("turn the view with the mouse: the position marks go with their pieces") as p:
        before = marks(p)
        p.menu("Affichage", "Orbite")
        x, y = p.element_point("B", 2)
        p.drag((x, y), (x + 25, y - 15))
        p.wait(lambda: marks(p) and marks(p) != before, "the marks to move with the view")
        shot = p.shot("turned")
        checks.check_marks_match_bill(p)
        # Marks turned out past the view's top or left edge are drawn nowhere to be seen.
        vx, vy = (int(v) for v in p.query("widget layout_view").split()[:2])
        shown = {text: rect for text, rect in marks(p).items()
                 if int(rect.split()[0]) >= vx and int(rect.split()[1]) >= vy}
        blank = [text for text, rect in shown.items() if dark_pixels(shot, rect) == 0]
        if len(shown) < 5 or blank:
            raise desktop.StepFailed(f"marks in the view {sorted(shown)}; nothing drawn where "
                                     f"{blank} are said to be")

    with s.step("measure between the pieces marked B.1 and B.2") as p:
        p.menu("Conception", "Mesurer une distance")
        p.wait_status("la distance entre elles se cote")
        click_marked(p, "B.1")
        click_marked(p, "B.2")
        p.shot("measured")
        s.measured = measured(p)
        if len(s.measured) != 1 or checks.number(s.measured[0]) in (None, 0):
            raise desktop.StepFailed(f"the measured dimensions read {s.measured}")

    with s.step("a text label and a picture label, each where it was put") as p:
        p.menu("Conception", "Nouvelle étiquette de texte")
        p.wait_modal("Texte")
        p.type("Tableau TGBT - niveau 0")
        p.click_widget("1")
        p.wait_no_modal()
        # The picture dialog offers Windows bitmaps, as the program draws them.
        picture = os.path.join(p.documents, "logo.bmp")
        subprocess.run(["convert", "-size", "120x60", "xc:steelblue", "BMP3:" + picture],
                       check=True)
        p.menu("Conception", "Nouvelle étiquette d'image")
        p.file_dialog("Ouvrir", picture)
        p.wait_no_modal()
        p.shot("labels")
        texts = [line.split("|") for line in p.query("labels").splitlines()]
        text = [t for t in texts if "Tableau TGBT" in t[1]]
        pictures = [t for t in texts if t[0] == "7"]
        if not text or not pictures:
            raise desktop.StepFailed(f"labels: {texts}")
        if text[-1][3] == pictures[-1][3]:
            raise desktop.StepFailed(f"the text and the picture are both at {text[-1][3]}")

    with s.step("undo and redo a text label: the current run and the page shown stay") as p:
        def shown():
            return p.dump()["current"], [text for text, current in p.bill()[0] if current]
        def texts():
            return [label[1] for label in checks.labels(p) if "provisoire" in label[1]]
        # A run other than the last made current: an undo once left the last one current.
        p.menu("Conception", "Sélectionner")
        p.click(*p.element_point("C", 1))
        p.wait(lambda: p.dump()["current"] == "C", "run C made current")
        before = shown()
        p.menu("Conception", "Nouvelle étiquette de texte")
        p.wait_modal("Texte")
        p.type("Repère provisoire")
        p.click_widget("1")
        p.wait_no_modal()
        p.wait(texts, "the text label")
        p.menu("Edition", "Annuler")
        p.wait(lambda: not texts(), "the text label undone")
        undone = shown()
        p.menu("Edition", "Rétablir")
        p.wait(texts, "the text label back")
        if undone != before or shown() != before:
            raise desktop.StepFailed(f"run and page {before}, after the undo {undone}, "
                                     f"after the redo {shown()}")

    with s.step("the project information and the print preview") as p:
        p.menu("Fichier", "Informations sur le projet")
        p.wait_modal()
        p.fill("1017", "M. Durand")
        p.fill("1006", "Atelier 2027")
        p.click_text("OK")
        p.wait_no_modal()
        p.menu("Fichier", "Aperçu avant impression")
        p.wait_modal("Aperçu avant impression")
        p.shot("preview")
        p.key("Escape")
        p.wait_no_modal()

    with s.step("price the bill, export it as CSV: it adds up to what the screen shows") as p:
        p.menu("Ligne", "Mettre à jour les prix")
        p.wait(lambda: any(w.startswith("CPriceBaseDlg") for w in p.dump()["window"]), "the price list")
        path = desktop.export(p, ".csv", "Fichier", "Exporter", "Fichier CSV")
        with open(path, encoding="utf-16", newline="") as f:
            rows = list(csv.reader(f, delimiter=";"))
        shown, written = checks.bill_lines(p.bill()[1]), checks.bill_lines(rows)
        checks.check_bill_sums(written)
        # The Total page and its CSV leave no discount or laying time empty, and number
        # their lines with the page's name.
        checks.check_total_page(shown, [])
        checks.check_total_page(written, [])
        checks.check_every_line_priced(shown)
        free = [line["Référence"] for line in shown if checks.number(line["Prix total"])
                and not checks.number(line["Prix de vente"])]
        if free or not all(line["Désignation"].strip() for line in shown):
            raise desktop.StepFailed(f"the total page sells for nothing {free} or names no part")
        for column, read in (("Désignation", str.strip), ("Prix unitaire", checks.number),
                             ("Prix de vente", checks.number), ("Poids total", checks.number),
                             ("Remise", checks.number), ("Temps de pose total", checks.number),
                             ("Repère", str.strip)):
            if [read(line.get(column, "")) for line in written] != [read(line.get(column, "")) for line in shown]:
                raise desktop.StepFailed(f"the CSV's {column} differs from the screen's")
        for column in ("Prix total", "Prix de vente"):
            if abs(sum(checks.number(line[column]) or 0 for line in written) -
                   sum(checks.number(line[column]) or 0 for line in shown)) > 0.011:
                raise desktop.StepFailed(f"the CSV's {column} does not add up to the screen's")

    with s.step("the workbook asks for its file and holds the job and every line's discount and "
                "labour as the screen shows them; LibreOffice reads it; a failed export leaves it") as p:
        model = os.path.join(p.folder, "MODELS", "Tavrilon_Implantation.xlsx")
        path = os.path.join(p.documents, "livraison.xlsx")
        p.menu("Fichier", "Exporter", "Classeur Excel")
        p.file_dialog("Ouvrir", model)
        p.file_dialog("Enregistrer", path)
        p.wait(lambda: os.path.exists(path), "the workbook", seconds=60)
        check_workbook(p, path)
        checks.check_workbook_by_office(path)
        checks.check_failed_workbook_keeps_file(p, path, "Fichier", "Exporter", "Classeur Excel")

    with s.step("a workbook that nothing opens is offered to save, and saved") as p:
        path = os.path.join(p.documents, "ouvert.xlsx")
        p.menu("Fichier", "Exporter", "Classeur Excel, ouvrir")
        p.file_dialog("Ouvrir", os.path.join(p.folder, "MODELS", "Tavrilon_Implantation.xlsx"))
        p.wait_modal(desktop.PROGRAM)
        p.shot("workbook_offered_to_save")
        p.answer("6", "Voulez-vous l'enregistrer ?")
        p.file_dialog("Enregistrer", path)
        p.wait(lambda: os.path.exists(path), "the workbook saved")
        check_workbook(p, path)

    with s.step("export a DXF drawing and read it with ezdxf") as p:
        import ezdxf
        path = desktop.export(p, ".dxf", "Fichier", "Exporter", "Dessin DXF")
        drawing = ezdxf.readfile(path)
        if len(list(drawing.modelspace())) == 0:
            raise desktop.StepFailed("the DXF drawing is empty")

    with s.step("export a picture and read it with identify") as p:
        path = desktop.export(p, ".jpg", "Fichier", "Exporter", "Image")
        size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True).stdout
        width, height = (int(v) for v in size.split())
        if width < 100 or height < 100:
            raise desktop.StepFailed(f"picture of {size}")

    with s.step("print to a PDF file and read it with pdftotext") as p:
        p.menu("Fichier", "Imprimer")
        print_to_pdf(p, "printed.pdf")

    with s.step("print from the preview's own button") as p:
        p.menu("Fichier", "Aperçu avant impression")
        p.wait_modal("Aperçu")
        p.click_text("Imprimer")
        print_to_pdf(p, "previewed.pdf")
        p.wait_no_modal()

    with s.step("save, quit, start again and reopen from the recent files") as p:
        p.key("ctrl+s")
        p.wait(lambda: not p.dump()["title"].endswith("*]"), "the layout saved")
        p.menu("Fichier", "Quitter", ends_program=True)
        # The workbook opened above lay in a folder of the program's own, gone with it.
        left = os.listdir(p.temp_folder())
        if left:
            raise desktop.StepFailed(f"the program left {left} in the temporary folder")
        p.start_and_reopen_last("qd_sample")
        p.shot("reopened")

    with s.step("the measured dimension reads the same after a reopen") as p:
        if measured(p) != getattr(s, "measured", None):
            raise desktop.StepFailed(f"{measured(p)} after the reopen, {getattr(s, 'measured', None)} before")

    with s.step("the bill of the reopened layout adds up") as p:
        checks.check_bill_sums(checks.bill_lines(p.bill()[1]))

    with s.step("the position marks of the reopened layout name their lines") as p:
        checks.check_marks_match_bill(p)


if __name__ == "__main__":
    desktop.main(steps)
