"""A designer lays out a job from an empty design with the mouse, prices it, changes
their mind, and checks the bill in numbers after each step."""

import collections
import csv
import os
import re
import shutil

import checks
import desktop

PLUS_X, MINUS_X, UP, DOWN, PLUS_Z, MINUS_Z = 1, 2, 4, 8, 32, 16


def point(p, answer):
    return tuple(int(v) for v in answer.split()[:2])


def view_rect(p):
    return [int(v) for v in p.widget("layout_view")["rect"].split()]


def in_view(p, x, y):
    """Whether the view shows a screen point, away from its edges where a click lands."""
    vx, vy, vw, vh = view_rect(p)
    return vx + 20 <= x < vx + vw - 20 and vy + 20 <= y < vy + vh - 20


def toward(p, axis, length):
    """A click toward an axis, at a length from the insertion point, where the view
    shows it."""
    for _ in range(8):
        x, y = point(p, p.query(f"toward {axis} {length}"))
        vx, vy, vw, vh = view_rect(p)
        if in_view(p, x, y):
            p.click(x, y)
            return
        # Out of sight: the user zooms out about the middle of the view (Ctrl+wheel).
        p.move(vx + vw // 2, vy + vh // 2)
        p.xdotool("keydown", "ctrl")
        p.wheel(vx + vw // 2, vy + vh // 2, -2)
        p.xdotool("keyup", "ctrl")
    raise desktop.StepFailed(f"{length} toward axis {axis} stays outside the view, at {x},{y}")


def open_run_properties(p, tab, menu=("Ligne", "Propriétés de la ligne")):
    p.menu(*menu)
    p.wait(lambda: props_owner(p) == "run", "the property window of the run")
    p.click_text(tab)


def props_owner(p):
    """The name of the object whose pages the property window shows, None when hidden."""
    props = p.dump()["props"]
    return None if props == "hidden" else props.split("|")[2]


def open_element_properties(p, index, tab, run="A"):
    """Selects an element with the mouse and opens its pages on a tab. A window still
    open is closed first, so that the wait is for the pages the double click opens."""
    p.close_window("Propriétés")
    p.wait(lambda: props_owner(p) is None, "the property window to close")
    p.menu("Conception", "Sélectionner")
    p.double_click(*p.element_point(run, index))
    p.wait(lambda: props_owner(p) == f"{run}.{index}", f"the property window of {run}.{index}")
    p.click_text(tab)


def price_list_shown(p):
    return any(window.startswith("CPriceBaseDlg") for window in p.dump()["window"])


def props_frame(p, framed=False):
    """The property window's frame and client rectangles, as x, y, w, h lists, once it
    has its size (and with `framed`, once the window manager has framed it)."""
    def shown():
        props = p.dump()["props"].split("|")
        rects = [[int(v) for v in rect.split()] for rect in props[:2]] if len(props) > 2 else None
        ready = rects and rects[1][2] > 1 and (not framed or rects[0][3] > rects[1][3])
        return rects if ready else None
    return p.wait(shown, "the property window framed" if framed else "the property window")


def update_prices(p, menu=("Ligne", "Mettre à jour les prix")):
    """Updates the prices from the menu: what could not be priced is told first, then the
    price list shows; both are closed, so that they cover nothing. Returns what the
    message told ("" when none came)."""
    p.menu(*menu)
    told = []

    def listed():
        if p.dump().get("modal"):
            told.append(p.query("widgets"))
            p.key("Return")
            return False
        return price_list_shown(p)
    p.wait(listed, "the price list")
    p.shot("priced")
    # It shows beside the layout without taking the focus; closed by its title bar (an
    # Escape would end the view's tool as well).
    p.close_window("Base tarifaire")
    return "\n".join(told)


def named_elements(message, run):
    """The element numbers of a run that the message of what could not be priced names."""
    return sorted({int(n) for n in re.findall(rf"\b{run}\.(\d+) ", message)})


def start_empty_design(p):
    p.start()
    p.wait_modal("Bienvenue")
    p.click_text("OK")
    p.wait_modal("Créer")
    p.click_text("Conception graphique")
    p.wait(lambda: p.dump().get("active") == "layout_document", "the layout window")


def new_run(p, range_name, rating, toward_axis=None):
    """Ligne > Nouvelle ligne, its start turned toward an axis (or left as it comes), and
    the range and rating chosen on its page."""
    p.menu("Ligne", "Nouvelle ligne")
    p.wait_status("orienter le départ")
    if toward_axis is not None:
        toward(p, toward_axis, 3000)
    p.key("Return")
    p.wait_status("face libre")
    open_run_properties(p, "Calibre")
    p.choose("1020", range_name)
    p.choose("1021", rating)
    # No Escape: it would end the view's tool as well, whatever window has the focus.


def lay_run(p, range_name, rating, moves):
    """A new run of that range and rating, its start turned toward the first move, laid
    out with the mouse and priced; its bill."""
    # The price list of an earlier pricing would cover the view that the user zooms in.
    p.close_window("Base tarifaire")
    new_run(p, range_name, rating, moves[0][0])
    run = p.dump()["current"]
    for axis, length in moves:
        laid = len(p.elements(run))
        toward(p, axis, length)
        p.wait(lambda: len(p.elements(run)) > laid, f"a length laid toward axis {axis}")
    update_prices(p)
    p.shot(f"{range_name}_{rating}")
    return current_bill(p)


def click_beside(p, run, element, command):
    """Takes the design command's tool and clicks on the line beside an element, on the
    first face that it draws."""
    face = next(f for f in range(6) if p.box(run, element["index"], f))
    p.menu("Conception", command)
    p.click(*desktop._centre(p.box(run, element["index"], face)))


def click_last_straight(p, run, command):
    click_beside(p, run, [e for e in p.elements(run) if e["kind"] == 1][-1], command)


def current_bill(p):
    return checks.bill_lines(p.bill()[1])


def read_dxf(path):
    """What an independent reader finds in a DXF file: the entities by layer and kind,
    and the texts by layer with where each stands."""
    import collections
    import ezdxf
    entities = list(ezdxf.readfile(path).modelspace())
    counts = collections.Counter((e.dxf.layer, e.dxftype()) for e in entities)
    texts = [(e.dxf.layer, e.dxf.text, (round(e.dxf.insert[0]), round(e.dxf.insert[1])))
             for e in entities if e.dxftype() == "TEXT"]
    return counts, texts


def export_dxf(p):
    """The drawing exported as DXF through the menu and read back; the file goes, so that
    a later export proposes the same name."""
    path = desktop.export(p, ".dxf", "Fichier", "Exporter", "Dessin DXF")
    read = read_dxf(path)
    shutil.copy(path, os.path.join(p.out, f"{p.shots:02d}_drawing.dxf"))
    os.remove(path)
    return read


def check_drawing_saved_and_reopened(p):
    """The DXF holds every dimension shown on the screen and each mark by its piece; a
    save, a restart and a reopen change nothing in it."""
    p.close_window("Base tarifaire")
    p.menu("Affichage", "Tout afficher")
    shot = p.shot("before_save")
    labels = checks.labels(p)
    # Every mark stands by a piece drawn on the screen, none where no piece is.
    drawn = {f"{run}.{e['index']}" for run in p.dump()["runs"].split(",")
             for e in p.elements(run) if e["rect"]}
    astray = [(label[1], label[2]) for label in labels if label[0] == "2" and label[2] not in drawn]
    checks.check_marks_match_bill(p)
    counts, texts = export_dxf(p)
    values = sorted(label[1] for label in labels if label[0] in ("0", "1") and label[3])
    written = sorted(text for layer, text, _ in texts if layer in ("DIMS1", "DIMS2"))
    marks = collections.Counter(place for layer, _, place in texts if layer == "POS")
    piled = {place: n for place, n in marks.items() if n > 2}
    if astray or values != written or piled:
        raise desktop.StepFailed(f"marks of no drawn piece {astray}; dimensions shown {values}, "
                                 f"in the DXF {written}; marks piled at {piled}; "
                                 f"connection lines {counts[('RACC', 'LINE')]} (see {shot})")
    path = os.path.join(p.documents, "atelier.run")
    p.menu("Fichier", "Enregistrer sous")
    p.file_dialog("Enregistrer", path)
    p.wait(lambda: "atelier" in p.dump()["title"] and not p.dump()["title"].endswith("*]"),
           "the layout saved")
    p.menu("Fichier", "Quitter", ends_program=True)
    p.start_and_reopen_last("atelier")
    p.menu("Affichage", "Tout afficher")
    p.shot("reopened")
    reopened, texts_again = export_dxf(p)
    # The marks' item numbers are the bill's, which a reopen may number anew: what
    # is drawn is compared, and every text but the marks' word for word.
    changed = {key: (counts[key], reopened[key]) for key in counts.keys() | reopened.keys()
               if counts[key] != reopened[key] and key != ("POS", "LINE")}
    unmarked = [text for text in texts if text[0] != "POS"]
    if changed or sorted(t for t in texts_again if t[0] != "POS") != sorted(unmarked):
        raise desktop.StepFailed(f"the DXF after the reopen differs in {changed}; texts "
                                 f"{sorted(set(texts) ^ set(texts_again))}")


def joint_codes(p):
    """The run's pieces priced and exported to a 3D file; the device codes of its joints
    (11), in the run's order."""
    update_prices(p)
    path = desktop.export(p, ".z3d", "Fichier", "Exporter", "Fichier d'échange 3D")
    with open(path, encoding="latin-1") as f:
        codes = [line[4:10] for line in f if line.startswith("dev:11")]
    os.remove(path)
    return codes


def put_wall_crossing(p, run, beside):
    """A piece inserted on the line beside an element, made a wall crossing on its page."""
    pieces = len([e for e in p.elements(run) if e["kind"] == 8])
    click_beside(p, run, beside, "Insérer un élément")
    p.wait(lambda: len([e for e in p.elements(run) if e["kind"] == 8]) > pieces, "the piece inserted")
    piece = [e for e in p.elements(run) if e["kind"] == 8][-1]
    open_element_properties(p, piece["index"], "Caractéristiques", run)
    p.choose("1020", "Traversée de mur")
    p.key("Escape")


def check_mounted_between_wall_crossings(p):
    """In a new design, a QGA run crosses two walls, one on each side of its elbow: the
    stretch between them is mounted flat, its elbow priced as such, and in the 3D file
    its joints are coded as mounted and the others not."""
    p.close_window("Base tarifaire")
    # In graphical mode a new design starts from the model document that the dialog offers.
    before = p.dump()["title"]
    p.menu("Fichier", "Nouveau")
    p.wait_modal("Nouveau projet")
    p.click_text("OK")
    p.wait(lambda: p.dump()["title"] != before and not p.dump().get("modal"), "the new design")
    toward(p, PLUS_X, 3000)
    p.key("Return")
    p.wait_status("face libre")
    p.menu("Affichage", "Tout afficher")
    open_run_properties(p, "Calibre")
    p.choose("1020", "QGA")
    p.choose("1021", "1000")
    toward(p, PLUS_X, 9000)
    toward(p, PLUS_Z, 6000)
    run = p.dump()["current"]
    # The last length becomes the run's end: the 3D file takes a run whose pieces are made.
    click_last_straight(p, run, "Extrémité")
    p.wait(lambda: [e["kind"] for e in p.elements(run)].count(0) == 2, "the run's end")
    # The elbow and the end draw the faces of the legs on their side.
    put_wall_crossing(p, run, next(e for e in p.elements(run) if e["kind"] == 2))
    put_wall_crossing(p, run, [e for e in p.elements(run) if e["kind"] == 0][-1])
    codes = joint_codes(p)
    p.shot("wall_crossings")
    lines = current_bill(p)
    checks.check_every_line_priced(lines)
    elbows = [line["Référence"].split()[0] for line in lines if "Coude" in line["Désignation"]]
    # Mounted joints carry the qualifier 06, the others 07.
    qualifiers = [code[4:] for code in codes]
    if (elbows != ["QGA1000FP4A"] or len(qualifiers) < 3 or qualifiers[0] != "07"
            or qualifiers[-1] != "07" or "06" not in qualifiers):
        raise desktop.StepFailed(f"elbows {elbows}; joint codes {codes}")

def steps(s):
    with s.step("start on an empty design") as p:
        start_empty_design(p)
        p.shot("empty_design")

    with s.step("place run A's start toward +x; Tout afficher leaves room for the next length") as p:
        toward(p, PLUS_X, 3000)
        p.key("Return")
        p.wait_status("face libre")
        p.menu("Affichage", "Tout afficher")
        p.shot("start_zoomed_all")
        if not in_view(p, *point(p, p.query(f"toward {PLUS_X} 3000"))):
            raise desktop.StepFailed("a length of 3 m from the start lies outside the view")

    with s.step("the property window opens whole, with its title bar") as p:
        open_run_properties(p, "Calibre")
        frame, inner = props_frame(p, framed=True)
        view = [int(v) for v in p.widget("layout_view")["rect"].split()]
        p.shot("run_properties")
        # On the screen, with its caption, below the menus and toolbars.
        if (frame[0] < 0 or frame[1] < view[1] or frame[0] + frame[2] > 1600
                or frame[1] + frame[3] > 1000 or frame[3] <= inner[3]):
            raise desktop.StepFailed(f"property window frame {frame} (client {inner})")

    with s.step("choose QGA 1000 A on the rating page") as p:
        if p.dump()["props"] == "hidden":
            open_run_properties(p, "Calibre")
        p.choose("1020", "QGA")
        p.choose("1021", "1000")
        p.shot("rating_chosen")

    with s.step("lay out a straight, a riser and a straight with the mouse") as p:
        toward(p, PLUS_X, 6000)
        toward(p, UP, 3000)
        toward(p, PLUS_Z, 4000)
        p.shot("laid_out")
        kinds = [e["kind"] for e in p.elements("A")]
        # The start, an elbow at the foot and at the head of the riser, a straight end.
        if kinds != [0, 2, 2, 1]:
            raise desktop.StepFailed(f"run A's elements: {kinds}")

    with s.step("update the prices: the price list stands clear of the view, which takes the wheel") as p:
        p.menu("Ligne", "Mettre à jour les prix")
        # What could not be priced is told in one message; the price list shows after.
        p.wait(lambda: p.dump().get("modal") or p.dump().get("activewindow"), "the pricing to end")
        p.shot("prices_updated")
        # The run has no end piece yet: the length at its open end is the only thing the
        # message may name; every other straight length is made of priced pieces.
        message = p.query("widgets") if p.dump().get("modal") else ""
        open_end = 3  # the straight laid last, which ends the run
        if any(n != open_end for n in named_elements(message, "A")):
            raise desktop.StepFailed(f"named besides the open end A.{open_end}: {message}")
        p.key("Escape")
        p.wait(lambda: price_list_shown(p), "the price list")
        listed = [int(v) for v in next(w for w in p.dump()["window"]
                                       if w.startswith("CPriceBaseDlg")).split("|")[3].split()]
        view = view_rect(p)
        if checks.touching(" ".join(map(str, listed)), " ".join(map(str, view)), 0):
            raise desktop.StepFailed(f"the price list {listed} lies over the view {view}")
        # Zoomed out and in again about the middle of the view (Ctrl+wheel).
        before = p.query(f"toward {PLUS_X} 3000")
        middle = (view[0] + view[2] // 2, view[1] + view[3] // 2)
        p.xdotool("keydown", "ctrl")
        p.wheel(*middle, -1)
        p.wait(lambda: p.query(f"toward {PLUS_X} 3000") != before, "the view to zoom out")
        p.wheel(*middle, 1)
        p.xdotool("keyup", "ctrl")
        if not price_list_shown(p):
            raise desktop.StepFailed("the price list closed")

    with s.step("every bill line is priced") as p:
        p.wait_no_modal()
        lines = current_bill(p)
        checks.check_every_line_priced(lines)

    with s.step("the bill adds up") as p:
        lines = current_bill(p)
        checks.check_bill_sums(lines)
        checks.check_no_negative_lengths(lines)

    with s.step("Escape in the bill pane ends the view's tool") as p:
        p.menu("Affichage", "Déplacer la vue")
        p.wait_status("Déplacement")
        vx, vy, vw, vh = view_rect(p)
        p.click(vx + vw // 2, vy + vh + 60)
        p.wait(lambda: not p.dump()["focus"].startswith("CDorneView"), "the focus in the bill pane")
        p.key("Escape")
        p.wait_status("Sélectionnez un élément")

    with s.step("the piece shown in the property window is drawn selected, and no other") as p:
        p.close_window("Base tarifaire")
        p.menu("Conception", "Sélectionner")
        p.menu("Affichage", "Zoom avant")
        vx, vy, _, _ = (int(v) for v in p.widget("layout_view")["rect"].split())
        p.close_window("Propriétés")
        p.click(vx + 12, vy + 12)
        plain = p.shot("nothing_selected")
        faces = {(e["index"], f): r for e in p.elements("A") for f in range(6) if (r := p.box("A", e["index"], f))}
        clicked = max(faces, key=lambda k: int(faces[k].split()[2]) * int(faces[k].split()[3]))
        p.double_click(*desktop._centre(faces[clicked]))
        p.wait(lambda: props_owner(p), "the property window")
        p.move(vx + 12, vy + 12)
        shown = p.dump()["props"].split("|")
        selected = p.shot("piece_shown")
        frame = " ".join(shown[0].split())
        marked = sorted(k for k, r in faces.items() if not checks.touching(r, frame, 0)
                        and checks.changed_pixels(plain, selected, checks.inner(r)))
        # The piece is drawn as the face boxes of its two joints, which meet.
        (a, fa), (b, fb) = marked if len(marked) == 2 else ((-1, 0), (-2, 0))
        if (clicked not in marked or checks.OPPOSITE[fa] != fb or not checks.touching(faces[(a, fa)], faces[(b, fb)])
                or shown[2] not in (f"A.{a}", f"A.{b}")):
            raise desktop.StepFailed(f"{shown[2]} shown from a click on {clicked}; drawn selected: {marked}")
        p.close_window("Propriétés")
        p.menu("Affichage", "Zoom arrière")

    with s.step("after the first pricing, the Total page shows the run's columns, filled") as p:
        run_heading = [cell.strip() for cell in p.bill()[1][0]]
        p.click_text("Total")
        p.wait(lambda: any(current and text == "Total" for text, current in p.bill()[0]), "the Total page")
        p.shot("total_page")
        lines = current_bill(p)
        checks.check_total_page(lines, run_heading)
        checks.check_every_line_priced(lines)
        checks.check_bill_sums(lines)
        p.click_text("A")
        p.wait(lambda: any(current and text == "A" for text, current in p.bill()[0]), "run A's page")

    with s.step("an end made with the mouse has its reference at once") as p:
        straight = [e for e in p.elements("A") if e["kind"] == 1][-1]
        p.menu("Conception", "Extrémité")
        p.click(*p.element_point("A", straight["index"]))
        ends = [e for e in p.elements("A") if e["kind"] == 0]
        if len(ends) != 2 or any("#[" in e["reference"] for e in ends):
            raise desktop.StepFailed(f"the ends: {ends}")

    # The end took the run back to its elements: their variants can be chosen until the
    # next price update builds it.
    with s.step("opening the start's page changes nothing; a feed variant is chosen") as p:
        before = current_bill(p)
        open_element_properties(p, 0, "Caractéristiques")
        p.shot("start_page")
        if current_bill(p) != before:
            raise desktop.StepFailed("opening the page changed the bill")
        p.choose("1020", "Alimentation d'extrémité")
        p.key("Escape")

    with s.step("the feed page offers the pictures of the run code table") as p:
        for variant, pictures in (("Boîte d'alimentation", 2), ("Raccordement transformateur", 1)):
            open_element_properties(p, 0, "Caractéristiques")
            before = props_frame(p)[0]
            p.choose("1020", variant)
            after = props_frame(p)[0]
            # More tabs scroll in their strip: the window neither moves nor changes its size.
            if after != before:
                raise desktop.StepFailed(f"{variant}: the window went from {before} to {after}")
            p.click_tab("Boîte d'alimentation", seconds=5)
            shown = p.cells("1003")
            p.shot("feed_page")
            p.key("Escape")
            if len(shown) != pictures:
                raise desktop.StepFailed(f"{variant}: pictures {shown}")

    with s.step("a feed box with its bar exit chosen is priced, in the exported bill too") as p:
        open_element_properties(p, 0, "Caractéristiques")
        p.choose("1020", "Boîte d'alimentation")
        p.click_text("Forme", seconds=5)
        # The first picture of the bar exits, where the list draws it.
        x, y, _, h = (int(v) for v in p.widget("1003")["rect"].split())
        p.click(x + h // 2, y + h // 2)
        p.shot("feed_box_shape")
        p.key("Escape")
        message = update_prices(p)
        lines = current_bill(p)
        checks.check_every_line_priced(lines)
        # With its end placed, the length that ended the run open is priced: no element of
        # run A is named any more.
        if named_elements(message, "A"):
            raise desktop.StepFailed(f"elements of run A left out of the bill: {message}")
        path = desktop.export(p, ".csv", "Fichier", "Exporter", "Fichier CSV")
        with open(path, encoding="utf-16", newline="") as f:
            written = checks.bill_lines(list(csv.reader(f, delimiter=";")))
        boxes = [line for line in written if line["Référence"].startswith("QGA1000TP411")]
        if len(boxes) != 1 or not checks.number(boxes[0]["Prix unitaire"]):
            raise desktop.StepFailed(f"the feed box in the exported bill: {boxes}")

    with s.step("the property window moved by its caption opens there again; the built run's "
                "variants stay") as p:
        open_element_properties(p, 0, "Caractéristiques")
        if p.widget("1020")["enabled"]:
            raise desktop.StepFailed("the start's variant list is open to change on a built run")
        # Its client area is looked at: on a loaded desktop the window manager may tell
        # the program its frame later than the window shows. The caption lies above it.
        x, y, w, _ = props_frame(p)[1]
        p.drag((x + w // 2, y - 8), (x + w // 2 + 150, y - 8 + 400))
        moved = props_frame(p)[1]
        # Opened again and again, it stays: a window closed before the window manager
        # told its frame once opened lower each time.
        for _ in range(4):
            p.key("Escape")
            p.menu("Conception", "Sélectionner")
            p.click(*p.element_point("A", 0))
            p.wait(lambda: p.dump()["props"] == "hidden", "the property window to close")
            open_element_properties(p, 0, "Caractéristiques")
            again = props_frame(p)[1]
            if again[:2] != moved[:2] or moved[:2] == [x, y]:
                raise desktop.StepFailed(f"moved from {x},{y} to {moved}, opened again at {again}")
        p.key("Escape")

    with s.step("change the rating to 800 A: every reference follows it") as p:
        open_run_properties(p, "Calibre")
        p.choose("1021", "800")
        p.key("Escape")
        # The built parts and their prices went with the change: the status bar says so.
        p.wait_status("prochaine mise à jour des prix")
        p.shot("rating_changed")
        update_prices(p)
        lines = current_bill(p)
        wrong = [line["Référence"] for line in lines if line["Référence"].startswith("QGA")
                 and not line["Référence"].startswith("QGA0800")]
        checks.check_bill_sums(lines)
        if wrong:
            raise desktop.StepFailed(f"references of another rating: {wrong}")

    with s.step("delete the riser's head elbow: the bill holds what remains") as p:
        p.menu("Conception", "Sélectionner")
        p.click(*p.element_point("A", 2))
        # The Delete key is Edition > Supprimer l'élément, with its question.
        p.key("Delete")
        p.wait_modal()
        p.shot("delete_question")
        p.key("Return")
        p.wait_no_modal()
        p.shot("deleted")
        lines = current_bill(p)
        checks.check_no_negative_lengths(lines)
        checks.check_bill_sums(lines)
        if any(line["Référence"].startswith("QGA0800LP") for line in lines):
            raise desktop.StepFailed("the deleted elbow is still in the bill")
        # Priced again, the bill holds the pieces of what stays, every one priced, on the
        # run's page and on the Total page.
        update_prices(p)
        p.shot("deleted_priced")
        for page in ("Total", "A"):
            lines = current_bill(p)
            checks.check_every_line_priced(lines)
            checks.check_bill_sums(lines)
            p.click_text(page)
            p.wait(lambda: any(current and text == page for text, current in p.bill()[0]), f"the page {page}")

    with s.step("new runs are named in turn") as p:
        # The keys go to the view again, not to the bill's page tabs clicked last.
        p.menu("Conception", "Sélectionner")
        vx, vy, _, _ = (int(v) for v in p.widget("layout_view")["rect"].split())
        p.click(vx + 12, vy + 12)
        for _ in range(3):
            p.menu("Ligne", "Nouvelle ligne")
            p.wait_status("orienter le départ")
            p.key("Return")
        runs = p.dump()["runs"]
        p.shot("new_runs")
        if runs != "A,B,C,D":
            raise desktop.StepFailed(f"runs named {runs}")

    with s.step("undo and redo keep the bill") as p:
        p.menu("Edition", "Annuler")
        p.menu("Edition", "Rétablir")
        checks.check_bill_sums(current_bill(p))
        checks.check_marks_match_bill(p)

    with s.step("a riser on QMA 1600 A: every drawn piece is in the bill or named as unpriced") as p:
        new_run(p, "QMA", "1600", DOWN)
        toward(p, DOWN, 3000)
        run = p.dump()["current"]
        p.menu("Ligne", "Mettre à jour les prix")
        message = p.wait(lambda: p.dump().get("modal") and p.query("widgets"), "the message of what was not priced")
        p.shot("riser_unpriced")
        p.key("Return")
        p.wait_no_modal()
        checks.check_every_element_billed(p, run, current_bill(p), message)

    for range_name, rating, moves, ratings in (
            ("QMA", "1600", ((PLUS_X, 6000), (UP, 3000)), "1600"),
            ("QJF", "1000", ((MINUS_X, 5000), (PLUS_Z, 3000)), "14"),
            # QP accessories come by rating group: a 250 A run takes the 400 A supports.
            ("QPA", "250", ((PLUS_Z, 8000), (PLUS_X, 2000)), "250|400")):
        with s.step(f"a {range_name} {rating} A run laid out and priced: every reference is of "
                    f"its range and rating") as p:
            lines = lay_run(p, range_name, rating, moves)
            checks.check_bill_sums(lines)
            checks.check_no_negative_lengths(lines)
            wrong = [line["Référence"] for line in lines
                     if not re.match(f"{range_name}0*({ratings}|{int(rating) // 100})[A-Z]",
                                     line["Référence"])]
            # Designations name the run's own rating ("QPA 250 à 400 A" for a grouped one).
            wrong += [line["Désignation"] for line in lines if line["Référence"].startswith(range_name)
                      and f" {rating} " not in line["Désignation"]]
            if not lines or wrong:
                raise desktop.StepFailed(f"lines of another range or rating: {wrong}")

    with s.step("an in-line unit placed with the mouse on QMA has its reference at once") as p:
        new_run(p, "QMA", "1600", PLUS_X)
        p.close_window("Base tarifaire")
        toward(p, PLUS_X, 6000)
        run = p.dump()["current"]
        click_last_straight(p, run, "Appareil en ligne")
        p.wait(lambda: any(e["kind"] == 7 for e in p.elements(run)), "the unit placed")
        p.shot("unit_placed")
        units = [e["reference"] for e in p.elements(run) if e["kind"] == 7]
        unknown = [line for line in current_bill(p) if any("#[" in cell for cell in line.values())]
        if any("#[" in unit for unit in units) or unknown:
            raise desktop.StepFailed(f"the unit {units}; bill lines of no piece: {unknown}")

    with s.step("a special piece inserted with the mouse on QMA has its reference at once "
                "and is priced") as p:
        run = p.dump()["current"]
        click_last_straight(p, run, "Insérer un élément")
        p.wait(lambda: any(e["kind"] == 8 for e in p.elements(run)), "the piece inserted")
        pieces = [e["reference"] for e in p.elements(run) if e["kind"] == 8]
        if not pieces or any("#[" in piece for piece in pieces):
            raise desktop.StepFailed(f"the special piece made as {pieces}")
        update_prices(p)
        p.shot("special_piece_priced")
        lines = current_bill(p)
        checks.check_bill_sums(lines)
        # Built, the piece books the range's special part (family EF) at the run's rating.
        priced = [line for line in lines if line["Référence"].startswith("QMA1600EF")
                  and line["Prix unitaire"].strip()]
        if not priced or any(line["Référence"].strip() in pieces for line in lines):
            raise desktop.StepFailed(f"the piece {pieces} not priced: {lines}")

    with s.step("the DXF holds every dimension shown, each mark by its piece, and a save "
                "and reopen change nothing in it") as p:
        check_drawing_saved_and_reopened(p)

    with s.step("a tee on a QMA 1600 A line: a bend point put in with the right button takes "
                "a riser, and the tee is priced") as p:
        new_run(p, "QMA", "1600", PLUS_X)
        p.close_window("Base tarifaire")
        toward(p, PLUS_X, 8000)
        run = p.dump()["current"]
        straight = [e for e in p.elements(run) if e["kind"] == 1][-1]
        face = next(f for f in range(6) if p.box(run, straight["index"], f))
        # The turn tool's right button puts a bend point in the line where it is clicked.
        p.menu("Conception", "Tourner")
        p.click(*desktop._centre(p.box(run, straight["index"], face)), button=3)
        p.wait(lambda: any(e["kind"] == 11 for e in p.elements(run)), "the bend point")
        p.menu("Conception", "Ajouter une longueur droite")
        laid = len(p.elements(run))
        toward(p, UP, 3000)
        p.wait(lambda: len(p.elements(run)) > laid, "the riser laid")
        p.shot("tee_laid")
        kinds = sorted(e["kind"] for e in p.elements(run))
        if 3 not in kinds or 11 in kinds:
            raise desktop.StepFailed(f"the bend point did not become a tee: kinds {kinds}")
        update_prices(p)
        p.shot("tee_priced")
        lines = current_bill(p)
        checks.check_every_line_priced(lines)
        checks.check_bill_sums(lines)
        tees = [line for line in lines if line["Référence"].startswith("QMA1600TC")]
        if len(tees) != 1 or checks.number(tees[0]["Quantité"]) != 1:
            raise desktop.StepFailed(f"the tee in the bill: {tees} of {lines}")
    with s.step("the QJF sample turned over with the rotation commands is priced") as p:
        p.close_window("Base tarifaire")
        sample = os.path.join(p.documents, "qjf_sample.run")
        shutil.copy(os.path.join(p.folder, "examples", "qjf_sample.run"), sample)
        p.menu("Fichier", "Ouvrir")
        p.file_dialog("Ouvrir", sample)
        p.wait(lambda: "qjf_sample" in p.dump()["title"], "qjf_sample.run opened")
        run = p.dump()["current"]
        for _ in range(2):
            before = sorted(e["rect"] for e in p.elements(run))
            p.menu("Ligne", "Pivoter vers l'avant")
            p.wait(lambda: sorted(e["rect"] for e in p.elements(run)) != before, "the run turned")
        update_prices(p)
        p.shot("qjf_turned_over")
        lines = current_bill(p)
        checks.check_every_line_priced(lines)
        # Turned over, the feed units' outlets face the other side: places 10 and 30.
        feeds = [line["Référence"] for line in lines if re.match(r"QJF26A[A-L]2\d[13]", line["Référence"])]
        if len(feeds) != 2:
            raise desktop.StepFailed(f"the feed units turned over: {feeds} in {lines}")

    with s.step("a QG run laid through two wall crossings is mounted between them, in its 3D "
                "file too") as p:
        check_mounted_between_wall_crossings(p)


if __name__ == "__main__":
    desktop.main(steps)
