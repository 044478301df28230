"""An estimator assembles a project reference by reference: a QDA line typed with a
decimal comma and given two breaker boxes, a lighting study of a 30 x 15,5 m hall that adds its QYA line
and goes to a workbook on the French model (read back with openpyxl), the comparison of its
solutions at a labour rate of 45, an import of user articles that reprices it, a QPA line
counted by its 5 m elements, a QYB line fed at both ends at a coefficient of its own, the
CSV exports of the lines and of the project read back with csv, and the XML order export
read back with xml.etree."""

import csv
import math
import os
import shutil
import xml.etree.ElementTree as ElementTree

import checks
import desktop

ARTICLES = ("QYB0000BJ1;Boîte de jonction révisée;90,00\n"  # taken
            "QYB0000BJ1;50.50\n"                            # taken
            "QYB0000BJ1;Nom;abc\n"                          # a price that is no number
            "QXYZ999;5\n"                                   # not in the article table
            "no separator\n"
            "QYB0000BJ1;5,25\n")                            # taken: the last price wins


def close_hint(p):
    """The line editor's hint opens beside the window without blocking it."""
    if "help_hint" in p.dump().get("activewindow", ""):
        p.click_text("OK")


def click_to_dialog(p, name, title):
    """Clicks a button that opens a dialog. The line editor's hint may come up late over
    the window and take the click: it is closed and the click made again."""
    def shown():
        modal = p.dump().get("modal") or ""
        return title in modal.split("|")[2] if modal.count("|") >= 2 else False
    for _ in range(3):
        close_hint(p)
        p.click_widget(name)
        try:
            return p.wait(shown, f"the dialog '{title}'", seconds=8)
        except desktop.StepFailed:
            if "help_hint" not in p.dump().get("activewindow", ""):
                raise
    raise desktop.StepFailed(f"the hint kept the dialog '{title}' from opening")


def commit_line(p, name):
    """Takes the line's counts into its price table and keeps it under the name."""
    p.click_widget("ref_take_counts")
    # Counts that differ from the line's own are asked about first.
    if p.wait(lambda: p.dump().get("modal") or p.shown("ref_commit"), "the prices or a question") is not True:
        p.answer("1")
    p.click_widget("ref_commit")
    p.wait_modal("Nom de la ligne")
    p.fill("text_entry_edit", name)
    p.key("Return")
    p.wait(lambda: [name] in [row[-1:] for row in p.cells("ref_tree")], f"{name} in the tree")
    # A line left on its prices page is closed by its button.
    p.wait(lambda: p.shown("ref_new_line") or p.shown("ref_commit"), "the line kept")
    if p.shown("ref_commit"):
        p.click_widget("ref_commit")
    p.wait(lambda: p.shown("ref_new_line"), "the project's tree")


def new_line(p, product):
    """A new line of a product: its tree item chosen, then the new-line button (a double
    click on the item does the same, but a loaded machine may take it for two clicks)."""
    p.click_text(product)
    p.wait(lambda: p.widget("ref_new_line")["enabled"], "the new-line button")
    p.click_widget("ref_new_line")
    p.wait(lambda: p.widget("ref_length"), "the line page")
    close_hint(p)


def number(p, name):
    return checks.number(p.widget(name)["text"])


def install_opener(p):
    """A stand-in for the desktop's opener of workbooks, put first on the program's path:
    it keeps a copy of what it is asked to open, for openpyxl."""
    folder = os.path.join(p.root, "bin")
    os.makedirs(folder, exist_ok=True)
    opener = os.path.join(folder, "xdg-open")
    with open(opener, "w", encoding="utf-8") as file:
        file.write(f'#!/bin/sh\nmkdir -p "{OPENED}"\ncp "$1" "{OPENED}/"\n')
    os.chmod(opener, 0o755)
    p.desktop.env["PATH"] = folder + os.pathsep + p.desktop.env.get("PATH", "")


def install_no_opener(p):
    """From here on the desktop has no program for workbooks: the stand-in answers as
    xdg-open does when it finds none."""
    with open(os.path.join(p.root, "bin", "xdg-open"), "w", encoding="utf-8") as file:
        file.write("#!/bin/sh\necho 'xdg-open: no method available for opening' \"$1\" >&2\nexit 3\n")


OPENED = ""  # the folder the opener copies to, below the documents


def opened():
    return sorted(os.listdir(OPENED)) if os.path.isdir(OPENED) else []


def steps(s):
    study = {}

    with s.step("start costing by reference") as p:
        global OPENED
        OPENED = os.path.join(p.documents, "opened")
        install_opener(p)
        p.start("/nsplash")
        p.wait_modal("Créer")
        p.click_text("Chiffrage par références")
        p.wait(lambda: p.dump().get("active") == "reference_window", "the reference window")
        p.wait(lambda: "help_hint" in p.dump().get("activewindow", ""), "the start hint")
        close_hint(p)
        p.shot("reference_window")

    with s.step("a length of 30,5 m is never read as 305") as p:
        new_line(p, "Canalisation QDA")
        # Letters and signs stay as typed and are refused by the field's name, as a
        # decimal is: "abc-5" is no length of 5 m.
        for typed in ("abc-5", "30,5"):
            p.fill("ref_length", typed)
            p.key("Tab")
            if p.widget("ref_length")["text"] != typed:
                raise desktop.StepFailed(f"typed {typed}, the length reads {p.widget('ref_length')['text']}")
            p.click_widget("ref_validate")
            p.shot("qda_length")
            # Whole metres only: the refusal names the field.
            p.answer("1", "Longueur", "9999")
        p.fill("ref_length", "30")
        p.click_widget("ref_validate")
        p.wait(lambda: p.widget("ref_take_counts"), "the line's components")

    with s.step("two breaker boxes on the QDA line, and nothing else") as p:
        p.click_widget("ref_choose_1200")
        p.wait_modal("Coffrets QD")
        p.choose("ref_rating_group", "Coffrets à disjoncteur")
        if p.widget("ref_rating_type_1")["text"] != "Disjoncteur":
            raise desktop.StepFailed(f"the breaker box reads {p.widget('ref_rating_type_1')['text']}")
        p.fill("ref_rating_value_1", "2")
        p.shot("breaker_boxes")
        checks.check_fixed_frame(p, "the breaker boxes' dialog")
        p.click_widget("ref_panel_ok")
        p.wait_no_modal()
        commit_line(p, "Atelier nord")

    with s.step("a lighting study of a 30 x 15,5 m hall") as p:
        p.menu("Éclairage", "Calcul d'éclairage")
        p.wait_modal("Calcul d'éclairage")
        rooms = p.entries("1550")  # the depreciation factor's rooms, in the interface's words
        if rooms != ["Propre", "Normal", "Poussiéreux"]:
            raise desktop.StepFailed(f"the depreciation rooms read {rooms}")
        for name, text in (("light_length", "30"), ("light_width", "15,5"), ("light_height", "6")):
            p.fill(name, text)
        p.shot("lighting_room")
        p.click_widget("1149")
        p.choose("light_luminaire", "Réglette 2x36 W")
        p.click_widget("1149")
        p.fill("light_illuminance", "300")
        p.click_widget("1149")
        p.wait(lambda: p.widget("light_em")["text"], "the layout")
        p.shot("lighting_layout")
        study = {name: number(p, name) for name in
                 ("light_count", "light_runs", "light_per_run", "light_run_spacing", "light_spacing",
                  "light_em")}
        runs, per_run = int(study["light_runs"]), int(study["light_per_run"])
        # The runs lie along the 30 m and share out the 15,5 m, spacings in whole millimetres.
        expected = {"light_count": runs * per_run, "light_run_spacing": 15500 // runs / 1000,
                    "light_spacing": 30000 // per_run / 1000}
        wrong = {name: (study[name], value) for name, value in expected.items()
                 if abs(study[name] - value) > 1e-9}
        if wrong or study["light_em"] < 300:
            raise desktop.StepFailed(f"the layout reads (shown, expected) {wrong}, {study['light_em']} lx")
        check_lighting_export(p, study)
        install_no_opener(p)
        p.click_widget("1149")
        p.wait(lambda: p.widget("1531"), "the range page")
        p.shot("lighting_range")
        p.click_widget("1531")  # QYA
        p.wait_no_modal()
        p.wait(lambda: p.widget("ref_length"), "the new QYA line")
        close_hint(p)
        # Each run stops a metre short of the walls, or at the last luminaire's reach.
        run_mm = min(30000 - 1000, 30000 - 30000 // per_run + 1200)
        if (number(p, "ref_length"), number(p, "ref_count")) != (math.ceil(run_mm / 1000), per_run):
            raise desktop.StepFailed(f"the line reads {p.widget('ref_length')['text']} m and "
                                     f"{p.widget('ref_count')['text']} luminaires per run")

    with s.step("the comparison at a labour rate of 45 reaches the price panel") as p:
        p.click_widget("ref_validate")
        p.answer("6", "Comparer")
        p.wait_modal("Comparatif")
        p.fill("1351", "45")
        p.click_widget("1")
        p.wait(lambda: number(p, "1351") == 45, "the rate applied")
        p.shot("comparison")
        p.click_widget("2")
        p.wait_no_modal()
        commit_line(p, "Atelier")
        p.click_text("Prix")
        p.click_text("Nom et commentaire")
        p.wait(lambda: p.widget("ref_price_mo"), "the price panel")
        p.shot("price_panel")
        if number(p, "ref_price_mo") != 45:
            raise desktop.StepFailed(f"the panel's labour rate reads {p.widget('ref_price_mo')['text']}")

    with s.step("an import of six user article lines tells the three it does not take") as p:
        path = os.path.join(p.documents, "articles.txt")
        with open(path, "w", encoding="utf-8") as file:
            file.write(ARTICLES)
        click_to_dialog(p, "ref_price_button_1308", "Ouvrir")
        p.file_dialog("Ouvrir", path)
        p.wait_modal(desktop.PROGRAM)
        p.shot("import_report")
        report = p.answer("1", "ligne 3 : le prix", "ligne 4 : la référence", "ligne 5 : pas de référence")
        if any(f"ligne {n} " in report for n in (1, 2, 6)):
            raise desktop.StepFailed(f"a line taken is told as refused: {report}")
        p.answer("1", "mise à jour")
        p.click_widget("ref_price_button_1303")
        p.wait(lambda: not p.shown("ref_price_panel"), "the panel applied")

    with s.step("a QPA line of 16 m counts by its 5 m elements, and a refused count is named") as p:
        new_line(p, "Canalisation QPA")
        p.fill("ref_length", "16")
        p.click_widget("ref_validate")
        p.wait(lambda: p.widget("ref_take_counts"), "the line's components")
        p.shot("qpa_counts")
        # The list of circuits with or without IP54 protection is named for that protection
        # on a QPA line: sprinkler kits, whatever the APOD setting.
        label = p.widget("ref_connection_label")["text"]
        if label != "Protection IP54 (kit sprinkler)":
            raise desktop.StepFailed(f"the QPA connection list stands under '{label}'")
        # 16 / 5 = 3 with 1 left: 2 elements of 5 m, and 6 m of 3 m complements.
        counts = {name: number(p, f"ref_count_{control}") for name, control in
                  (("straight", 1169), ("complement", 1170))}
        captions = {name: p.widget(f"ref_caption_{control}")["text"] for name, control in
                    (("straight", 1356), ("complement", 1357))}
        if (counts != {"straight": 2, "complement": 2}
                or not captions["straight"].startswith("Éléments de 5 m à ")
                or not captions["complement"].startswith("Éléments complémentaires de 3 m")):
            raise desktop.StepFailed(f"the QPA line reads {counts}, {captions}")
        p.fill("ref_count_1171", "abc")
        p.click_widget("ref_take_counts")
        p.answer("1", p.widget("ref_caption_1358")["text"].strip(), "9999")
        p.fill("ref_count_1171", "7")
        commit_line(p, "Quai")

    with s.step("a QYB line fed at both ends at its own coefficient: one total for the project") as p:
        p.click_text("Prix")
        p.click_text("Nom et commentaire")
        p.wait(lambda: p.widget("ref_price_mo"), "the price panel")
        p.fill("ref_coef_4", "0,85")   # QYA
        p.fill("ref_coef_3", "0,875")  # QYB
        p.click_widget("ref_price_button_1303")
        p.wait(lambda: not p.shown("ref_price_panel"), "the panel applied")
        new_line(p, "Canalisation d'éclairage QYB")
        p.fill("ref_length", "20")
        p.click_widget("ref_validate")
        p.wait(lambda: p.widget("ref_take_counts"), "the line's components")
        feed = p.widget("ref_caption_1353")["text"]
        if feed != "Alimentations aux deux extrémités" or number(p, "ref_count_1164") != 1:
            raise desktop.StepFailed(f"the feed row reads {feed} {p.widget('ref_count_1164')['text']}")
        commit_line(p, "Couloir")
        # A product's node totals its lines in words that name them.
        p.click_text("Canalisation QDA")
        p.click_text("Prix de l'affaire")
        p.wait(lambda: p.shown("ref_commit"), "the QDA lines' prices")
        total = p.cells("ref_line_area")[-1]
        p.shot("qda_lines_total")
        if total[4] != "Total des lignes QDA" or not checks.number(total[5]):
            raise desktop.StepFailed(f"the QDA lines' total row reads {total}")
        p.click_widget("ref_commit")
        p.wait(lambda: not p.shown("ref_commit"), "the prices page closed")
        p.click_text("Prix")  # the whole project
        lines = read_csv(p, "lines.csv", "Fichier CSV détaillé")
        project = read_csv(p, "project.csv", "Fichier CSV")
        check_project_csv(lines, project)

    with s.step("the XML order export reads back as its format says") as p:
        path = os.path.join(p.documents, "job.xml")
        p.click_text("Prix")  # the whole project
        p.menu("Fichier", "Exporter", "XML", "Fichier de commande XML")
        p.file_dialog("Enregistrer", path)
        p.wait(lambda: os.path.exists(path) and os.path.getsize(path) > 0, "job.xml written")
        check_order_file(path, study)

    with s.step("the project's workbook asks for its file and adds up; the summary that nothing "
                "opens is offered to save; a failed export leaves the workbook") as p:
        model = os.path.join(p.folder, "MODELS", "Tavrilon_References.xlsx")
        path = os.path.join(p.documents, "projet.xlsx")
        p.menu("Fichier", "Exporter", "Excel", "Classeur Excel")
        p.file_dialog("Ouvrir", model)
        p.file_dialog("Enregistrer", path)
        p.wait(lambda: os.path.exists(path), "the workbook", seconds=60)
        project = {row[0]: row[1] for row in checks.read_workbook_rows(path) if row and row[0]}
        lines = [row[1] for row in checks.read_workbook_rows(path) if row and row[0] == "LineTotal"]
        if not lines or abs(sum(lines) - project["TotalPrice"]) > 0.011:
            raise desktop.StepFailed(f"the lines {lines} against the total {project['TotalPrice']}")
        summary = os.path.join(p.documents, "recapitulatif.xlsx")
        p.menu("Fichier", "Exporter", "Excel", "Récapitulatif vers Excel, ouvrir")
        p.file_dialog("Ouvrir", model)
        p.wait_modal(desktop.PROGRAM)
        p.shot("summary_offered")
        p.answer("6", "Aucune application", "Voulez-vous l'enregistrer ?")
        p.file_dialog("Enregistrer", summary)
        p.wait(lambda: os.path.exists(summary), "the summary saved")
        merged = {row[0]: row[1] for row in checks.read_workbook_rows(summary) if row and row[0]}
        if merged["Compil"] is not True or abs(merged["TotalPrice"] - project["TotalPrice"]) > 0.011:
            raise desktop.StepFailed(f"the summary reads {merged}, the project {project['TotalPrice']}")
        checks.check_failed_workbook_keeps_file(p, path, "Fichier", "Exporter", "Excel", "Classeur Excel")


def check_lighting_export(p, study):
    """The study goes to a workbook on the French lighting model without a question; a
    damaged or missing model is told by its file's name and nothing is written."""
    import openpyxl
    models = os.path.join(p.folder, "MODELS")
    own, english = (os.path.join(models, name) for name in ("GDE_033.xlsx", "GDE_044.xlsx"))
    with open(own, "wb") as file:
        file.write(b"no workbook")
    p.click_widget("1453")
    p.answer("1", "GDE_033.xlsx", "endommagé")
    os.remove(own)
    os.rename(english, english + ".aside")
    p.click_widget("1453")
    p.answer("1", "GDE_044.xlsx", "introuvable")
    if opened():
        raise desktop.StepFailed(f"a workbook was made without a model: {opened()}")
    os.rename(english + ".aside", english)
    shutil.copy(os.path.join(desktop.BUILD_DIR, "bin", "MODELS", "GDE_033.xlsx"), own)
    p.click_widget("1453")
    names = p.wait(opened, "the study's workbook")
    p.shot("lighting_workbook")
    rows = [row for row in openpyxl.load_workbook(os.path.join(OPENED, names[0])).worksheets[0]
            .iter_rows(values_only=True)]
    fields = {row[0]: row[1] for row in rows if row and isinstance(row[0], str)}
    expect_in = {"Grandeur": "Valeur", "Length": 30, "Width": 15.5,
                 "NbLights": study["light_count"], "NbRuns": study["light_runs"]}
    wrong = {key: fields.get(key) for key, value in expect_in.items() if fields.get(key) != value}
    if wrong or len(names) != 1:
        raise desktop.StepFailed(f"the study's workbook {names} reads {wrong}")


def read_csv(p, name, item):
    """A CSV export of the project read back: its item rows (reference, designation, unit
    price, quantity, amount) by line, keyed by the title row before them."""
    path = os.path.join(p.documents, name)
    p.menu("Fichier", "Exporter", "CSV", item)
    p.file_dialog("Enregistrer", path)
    p.wait(lambda: os.path.exists(path) and os.path.getsize(path) > 0, f"{name} written")
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(b"\xff\xfe"):
        raise desktop.StepFailed(f"{name}: no UTF-16LE byte-order mark")
    lines, title = {}, "project"
    # Without second references the columns are: reference, designation, unit price,
    # quantity, amount, labour.
    for row in list(csv.reader(data[2:].decode("utf-16-le").splitlines(), delimiter=";"))[1:]:
        if not row[0]:
            if not row[1].startswith("** "):  # a line's title row, not a group's label
                title = row[1]
            continue
        lines.setdefault(title, []).append(row[:5])
    return lines


def check_project_csv(lines, project):
    """The project's rows merge the lines' rows: each merged amount is the sum of the
    amounts it merges and its unit price that sum over its quantity, so the project totals
    to its lines to the cent; unit prices keep two to four decimals, amounts two."""
    from decimal import Decimal
    merged = {}
    for rows in lines.values():
        for reference, _, unit, quantity, amount in rows:
            total = merged.setdefault(reference, [0, Decimal(0), set()])
            total[0] += int(quantity)
            total[1] += Decimal(amount)
            total[2].add(unit)
    # An article of two lines at two coefficients (the QYA and QYB hangers).
    shared = [reference for reference, (_, _, units) in merged.items() if len(units) > 1]
    faults, rows = [], {}
    for reference, _, unit, quantity, amount in project["project"]:
        # An article of two kinds (a fixing and an equipment) keeps a row for each.
        if abs(Decimal(unit) * int(quantity) - Decimal(amount)) > Decimal("0.005") * int(quantity):
            faults.append(f"{reference}: {unit} x {quantity} is not {amount}")
        row = rows.setdefault(reference, [0, Decimal(0)])
        row[0] += int(quantity)
        row[1] += Decimal(amount)
    for reference, (quantity, amount) in rows.items():
        count, total, _ = merged.pop(reference, [0, Decimal(0), set()])
        if (quantity, amount) != (count, total):
            faults.append(f"{reference}: {quantity} for {amount}, its lines {count} for {total}")
    for reference, _, unit, _, amount in [row for rows in lines.values() for row in rows]:
        if not (2 <= len(unit.split(".")[1]) <= 4 and len(amount.split(".")[1]) == 2):
            faults.append(f"{reference}: unit price {unit}, amount {amount}")
    couloir = {row[0]: int(row[3]) for title, rows in lines.items() if title.endswith(" - Couloir")
               for row in rows}
    feeds = {reference: count for reference, count in couloir.items() if reference[5:7] == "ER"}
    covers = [reference for reference in couloir if reference[5:7] == "EX"]
    if faults or merged or not shared or list(feeds.values()) != [2] or covers:
        raise desktop.StepFailed(f"the project CSV: {faults}, left {list(merged)}, {shared}, "
                                 f"the QYB line's feeds {feeds} and covers {covers}")


def check_order_file(path, study):
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(b"\xff\xfe"):
        raise desktop.StepFailed(f"no UTF-16LE byte-order mark: {data[:4]!r}")
    text = data[2:].decode("utf-16-le")
    lines = text.split("\r\n")
    if lines[-1] != "" or "\n" in text.replace("\r\n", ""):
        raise desktop.StepFailed("the lines do not all end with CR LF")
    root = ElementTree.fromstring(text)
    depth = {root: 0}
    for parent in root.iter():
        for child in parent:
            depth[child] = depth[parent] + 1
    # Each element's line is indented by one TAB per level.
    opened = [len(line) - len(line.lstrip("\t")) for line in lines[:-1]
              if not line.lstrip("\t").startswith("</")]
    if opened != [depth[element] for element in root.iter()]:
        raise desktop.StepFailed("the indentation does not follow the nesting")
    expect(root.tag == "SectionConfiguration" and root.attrib == {
        "Code": "Morquin", "NomConfigurateur": desktop.PROGRAM, "Version": "3.0.0"}, f"root {root.attrib}")
    expect([c.tag for c in root] == ["Lignes", "Documents", "DiversTarifs"], "the root's children")
    lines = {}
    for line in root.find("Lignes"):
        head = children(line)
        expect(head[1:] == [("Discount", "1000"), ("Lignes", ""), ("PartNumber", ""), ("NetPrice", "0"),
                            ("Quantity", "1")], f"a line {head}")
        # Each item carries its line's coefficient: 0,85 for QYA and 0,875 for QYB.
        discount = {"QYA": "850", "QYB": "875"}.get(head[0][1].split(" - ")[1], "1000")
        lines[head[0][1]] = order_items(line, discount)
    hall, north = "Éclairage - QYA - Atelier", "Distribution de puissance - QDA - Atelier nord"
    quay, corridor = "Distribution de puissance - QPA - Quai", "Éclairage - QYB - Couloir"
    expect(sorted(lines) == sorted([hall, north, quay, corridor]), f"the lines {list(lines)}")
    expect(straight_metres(lines[quay]) == 16, f"the QPA line's straights of {straight_metres(lines[quay])} m")
    runs, per_run = int(study["light_runs"]), int(study["light_per_run"])
    expect(lines[hall].get("QYB0000BJ1") == ("Boîte de jonction révisée", runs * per_run),
           f"the luminaire boxes {lines[hall].get('QYB0000BJ1')}")
    run_m = math.ceil(min(29000, 30000 - 30000 // per_run + 1200) / 1000)
    expect(straight_metres(lines[hall]) == runs * run_m,
           f"straights of {straight_metres(lines[hall])} m for {runs} runs of {run_m} m")
    boxes = {reference: item for reference, item in lines[north].items() if reference.startswith("QDB00")
             and reference[5:7].isdigit() and reference[5:7] != "00"}
    expect(list(boxes) == ["QDB0032SD"] and boxes["QDB0032SD"][1] == 2, f"the QDA line's boxes {boxes}")
    expect(straight_metres(lines[north]) == 30, f"the QDA line's straights of {straight_metres(lines[north])} m")


def order_items(line, discount):
    """The line's items by reference, checked against the item layout."""
    items = {}
    for item in line.find("Lignes"):
        fields = dict(children(item))
        expect([tag for tag, _ in children(item)] == ["Description", "Discount", "Lignes", "PartNumber",
                                                      "NetPrice", "Quantity"], f"an item {fields}")
        expect(fields["Discount"] == discount and fields["NetPrice"] == "0", f"an item's prices {fields}")
        if fields["PartNumber"]:
            items[fields["PartNumber"]] = (fields["Description"], int(fields["Quantity"]))
        else:  # a group's title row, as the price table shows it
            expect(fields["Description"].startswith("** ") and not fields["Quantity"], f"a title row {fields}")
    return items


def straight_metres(items):
    """The metres of the straight lengths, read from their designations ("Élément droit 3 m")."""
    return sum(int(description.split(" m,")[0].split()[-1]) * quantity
               for description, quantity in items.values() if description.startswith("Élément droit"))


def children(element):
    return [(child.tag, (child.text or "").strip()) for child in element]


def expect(condition, what):
    if not condition:
        raise desktop.StepFailed(f"the order file: {what}")


if __name__ == "__main__":
    desktop.main(steps)
