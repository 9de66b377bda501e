#!/usr/bin/python3
# SPDX-FileCopyrightText: The Punktblick authors
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The page made of the browser's own elements, as a person meets it, in headless Chromium: every
# control where the desktop has it, read by the accessibility tree by its name, the keyboard's
# tour, the answer field's limit, trials at level 1 by clicks and keys with both verdicts and
# through the accessibility tree alone, and a level-4 display measured by the browser's frames.
# Usage: check_elements.py BUILD-DIR  (exit 77: skipped)
import os
import re
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_web import (CHROMIUM, DRIVER, SKIP, ax_do, ax_one, ax_spoken, ax_tree,  # noqa: E402
                       browser, fail, say, serve, wait_until)
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

DESIGN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "window",
                      "design.h")
GREEN, BLACK, RED = "rgb(0, 192, 0)", "rgb(0, 0, 0)", "rgb(255, 0, 0)"


def rgb(css):
    """A colour as getComputedStyle or WebDriver writes it, as rgb(r, g, b)."""
    return re.sub(r"rgba\((\d+), (\d+), (\d+), 1\)", r"rgb(\1, \2, \3)", css)


def design():
    """Every control's place in the window in pixels, from the twips that design.h names."""
    text = open(DESIGN, encoding="utf-8").read()
    n = {name: int(v) for name, v in re.findall(r"inline constexpr int (\w+) = (\d+);", text)}

    def pixels(*twips):
        return [(t + n["TwipsPerPixel"] // 2) // n["TwipsPerPixel"] for t in twips]

    rects = {name: pixels(*map(int, values)) for name, *values in re.findall(
        r"TwipRect (\w+)\{(\d+), (\d+), (\d+), (\d+)\};", text)}
    left, top, width, height = map(int, re.search(
        r"TwipRect FirstLevelButton\{(\d+), (\d+), (\d+), (\d+)\};", text).groups())
    for level in range(1, 5):
        rects[f"Level{level}"] = pixels(left + (level - 1) * n["LevelButtonPitch"], top, width,
                                         height)
    for i in range(n["CellCount"]):
        row, column = divmod(i, n["CellsPerRow"])
        rects[f"Cell{i}"] = pixels(
            n["FieldLeft"] + n["CellPitch"] * column +
            (n["BlockGapX"] if column >= n["CellsPerBlock"] else 0),
            n["FieldTop"] + n["CellPitch"] * row +
            (n["BlockGapY"] if row >= n["CellsPerBlock"] else 0), n["CellSize"], n["CellSize"])
    return rects


# Each control by what finds it in the page (the first or later of its kind), and its rectangle's
# name in design.h.
CONTROLS = [("button", 0, "StartButton"), ("button", 1, "StopButton"),
            ("input[type=text]", 0, "AnswerField"), ("button", 2, "OkButton"),
            ("[role=status]", 0, "VerdictLabel"), ("[role=status]", 1, "CountLabel"),
            ("fieldset", 0, "LevelFrame")] + [
            (".level", i, f"Level{i + 1}") for i in range(4)] + [
            ("[role=cell]", i, f"Cell{i}") for i in range(100)]

# The window's own place of an element, whatever scale the page has fitted it to.
PLACE = """
const window = document.getElementById("window").getBoundingClientRect();
const fit = window.width / document.getElementById("window").offsetWidth;
const r = arguments[0].getBoundingClientRect();
return [r.left - window.left, r.top - window.top, r.width, r.height].map((v) => v / fit);
"""


def cells_shown(driver):
    return driver.execute_script(
        "return [...document.querySelectorAll('[role=cell]')]"
        ".map((c) => getComputedStyle(c).backgroundColor);")


def lit_count(driver):
    """How many cells are lit, if they are the first n and the others dark."""
    shown = cells_shown(driver)
    lit = 0
    while lit < len(shown) and shown[lit] == GREEN:
        lit += 1
    if any(c != BLACK for c in shown[lit:]):
        fail(f"the field shows {shown}, not the first cells lit and the rest dark")
    return lit


def controls(driver):
    window = driver.find_element(By.ID, "window")
    return {name: window.find_elements(By.CSS_SELECTOR, name) for name in (
        "button", "input[type=text]", "input[type=radio]", "[role=status]")}


def places(driver):
    """Every control where the desktop's window has it, within a pixel."""
    rects = design()
    window = driver.find_element(By.ID, "window")
    for selector, index, name in CONTROLS:
        found = window.find_elements(By.CSS_SELECTOR, selector)[index]
        place = driver.execute_script(PLACE, found)
        if any(abs(a - b) > 1 for a, b in zip(place, rects[name])):
            fail(f"{name} stands at {place}, not at {rects[name]}")
    size = driver.execute_script(
        "const w = document.getElementById('window'); return [w.offsetWidth, w.offsetHeight];")
    # Where no control stands, the window itself shows, in its colour: no message over it.
    text = open(DESIGN, encoding="utf-8").read()
    colour = tuple(map(int, re.search(r"WindowColour = rgb\((\d+), (\d+), (\d+)\)", text).groups()))
    shown = driver.execute_script("""
        const w = document.getElementById("window"), r = w.getBoundingClientRect();
        const fit = r.width / w.offsetWidth;
        return arguments[0].map(([x, y]) => {
          const e = document.elementFromPoint(r.left + x * fit, r.top + y * fit);
          return e === w ? getComputedStyle(w).backgroundColor : e.id || e.className;
        });""", [[20, 20], [300, 20], [560, 20], [360, 150], [560, 410], [20, 300]])
    if shown != [f"rgb{colour}"] * len(shown):
        fail(f"the window's background shows {shown}, not rgb{colour}")
    say(f"the window {size[0]} x {size[1]} with its controls and 100 cells where design.h puts "
        "them")


# Loads the face the page brings and measures the results' longest texts in it.
MEASURE_FACE = """
const done = arguments[arguments.length - 1];
const font = "bold " + getComputedStyle(document.getElementById("window"))
  .getPropertyValue("--result-size").trim() + ' "Punktblick Sans"';
document.fonts.load(font).then((faces) => {
  const probe = document.createElement("span");
  probe.style.font = font;
  probe.style.position = "absolute";
  document.body.append(probe);
  const widths = arguments[0].map((text) => {
    probe.textContent = text;
    return probe.getBoundingClientRect().width;
  });
  probe.remove();
  done([faces.length, widths]);
}, (error) => done([0, String(error)]));
"""


def face(driver):
    """The face the page brings, wherever a device has none of the window's own: loaded, and
    both verdicts and a three-digit count whole in their labels."""
    texts = ["Richtig !!!", "Falsch !!!", "100"]
    loaded, widths = driver.execute_async_script(MEASURE_FACE, texts)
    if loaded != 1:
        fail(f"the page's face did not load: {widths}")
    room = design()["VerdictLabel"][2] - 4
    if any(w > room for w in widths):
        fail(f"in the page's face {texts} are {widths} wide, the label {room}")
    say(f"the page's face loads; {texts} {[round(w) for w in widths]} px wide in a label of "
        f"{room}")


def tour(driver):
    """The keyboard's tour by Tab: the cells in reading order, Start, the checked level, the
    answer; disabled buttons and the labels are passed over."""
    driver.execute_script("document.activeElement.blur();")
    seen = []
    for _ in range(104):
        ActionChains(driver).send_keys(Keys.TAB).perform()
        seen.append(driver.execute_script(
            "const e = document.activeElement; return e.getAttribute('aria-label') || "
            "e.textContent || (e.type === 'radio' ? 'level ' + e.parentNode.textContent : '');"))
    expected = [f"Feld {i}" for i in range(1, 101)] + ["Start", "level 1", "Antwort"]
    if seen[:103] != expected:
        fail(f"Tab goes {seen[:103]}")
    if driver.execute_script("return [...document.querySelectorAll('[tabindex]')]"
                             ".some((e) => e.tabIndex > 0);"):
        fail("an element has a tabindex above 0")
    say("Tab visits the 100 cells, Start, the level group and the answer, in that order")


def shown(label):
    """What a result label shows, without the caption that only a screen reader reads."""
    return label.find_element(By.CSS_SELECTOR, "span:last-child").get_attribute("textContent")


def trial_by_clicks(driver):
    """Level 1 by clicks and keys: both verdicts, the count revealed, OK until the next Start."""
    found = controls(driver)
    start, stop, ok = found["button"]
    field = found["input[type=text]"][0]
    verdict, count = found["[role=status]"]
    field.send_keys("1234")
    if field.get_attribute("value") != "123":
        fail(f"the answer field took {field.get_attribute('value')!r} of 1234")
    for right in (True, False):
        start.click()
        n = lit_count(driver)
        if not 1 <= n <= 100 or start.is_enabled() or not stop.is_enabled() or not ok.is_enabled():
            fail(f"Start lit {n} cells, buttons {start.is_enabled(), stop.is_enabled()}")
        if field.get_attribute("value") or shown(verdict) or shown(count):
            fail("Start left the answer or a result")
        field.send_keys(str(n if right else n + 1))
        ok.click()
        words, colour = ("Richtig !!!", GREEN) if right else ("Falsch !!!", RED)
        result = (shown(verdict), rgb(verdict.value_of_css_property("color")), shown(count))
        if result != (words, colour, str(n)):
            fail(f"{n} answered {'right' if right else 'wrong'}: {result}")
        if ok.is_enabled() or lit_count(driver) != n:
            fail("OK still enabled after the verdict, or the cells gone")
        stop.click()
        if lit_count(driver) != 0 or not start.is_enabled() or stop.is_enabled():
            fail("Stop did not end the trial")
        field.clear()
    say("level 1 by clicks: cells in reading order, both verdicts in their colours, the count")


def live_regions(driver):
    """What each region that announces its changes politely says, whole, its texts joined."""
    nodes = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    parents = {n["nodeId"]: n.get("parentId") for n in nodes}
    regions = {}
    for n in nodes:
        properties = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
        if n["role"].get("value") == "status" and properties.get("live") == "polite" and \
                properties.get("atomic") is True:
            regions[n["nodeId"]] = []
    for n in nodes:
        if n["role"].get("value") == "StaticText" and not n.get("ignored"):
            up = n.get("parentId")
            while up is not None and up not in regions:
                up = parents.get(up)
            if up is not None:
                regions[up].append(n.get("name", {}).get("value", ""))
    return [" ".join(texts) for texts in regions.values()]


def by_screen_reader(driver):
    """The page as a screen reader reads it, and a trial driven through it alone."""
    nodes = ax_tree(driver)
    for name in ("Start", "Stop", "OK"):
        ax_one(nodes, "button", name)
    group = ax_one(nodes, "radiogroup", "Schwierigkeit")
    radios = [n for n in nodes if n["r"] == "radio"]
    if [r["n"] for r in radios] != ["1", "2", "3", "4"]:
        fail(f"the levels read {[r['n'] for r in radios]}")
    field = ax_one(nodes, "textbox", "Antwort")
    if len([n for n in nodes if n["r"] == "textbox"]) != 1 or \
            field["d"] != "Wie viele Felder waren grün?":
        fail(f"the answer field, described {field['d']!r}, is not the page's one text box")
    cells = [(n["n"], n["p"]) for n in nodes if n["r"] == "cell"]
    if [c[0] for c in cells] != [f"Feld {i + 1}" for i in range(100)]:
        fail("the cells are not Feld 1 to Feld 100 in reading order")
    ax_one(nodes, "table", "Felder")
    if len([n for n in nodes if n["r"] == "row"]) != 10:
        fail("the field is not a table of ten rows")

    ax_do(driver, ax_one(nodes, "button", "Start"), "function () { this.click(); }")
    n = lit_count(driver)
    if [(c["n"], c["p"]) for c in ax_tree(driver) if c["r"] == "cell"] != cells:
        fail("a cell's object tells whether it is lit")
    ax_do(driver, field, "function (v) { this.value = v; this.dispatchEvent(new InputEvent("
          "'input', {bubbles: true})); }", str(n))
    ax_do(driver, ax_one(nodes, "button", "OK"), "function () { this.click(); }")
    spoken = ["Ergebnis: Richtig !!!", f"Anzahl: {n}"]
    wait_until(f"{spoken} not announced", lambda: live_regions(driver) == spoken, 5)
    ax_do(driver, ax_one(nodes, "button", "Stop"), "function () { this.click(); }")
    if lit_count(driver) != 0:
        fail("Stop through its object did not end the trial")
    say(f"accessibility tree: buttons, {group['n']!r} of levels 1 to 4, the answer field, 100 "
        f"cells in ten rows; a trial through it alone, {spoken} read")


# Notes for each frame from the next on, by its time, whether it shows the first cell lit: what
# the cell is once the frame's last animation callback has run, whoever asked for it.
WATCH_FRAMES = """
window.noted = [];
const green = arguments[0];
const cell = document.querySelector("[role=cell]");
const request = window.requestAnimationFrame.bind(window);
window.requestAnimationFrame = (callback) => request((time) => {
  callback(time);
  const lit = getComputedStyle(cell).backgroundColor === green;
  if (noted.length && noted[noted.length - 1][0] === time)
    noted[noted.length - 1][1] = lit;
  else
    noted.push([time, lit]);
});
function note() { requestAnimationFrame(note); }
requestAnimationFrame(note);
"""


def display_by_frames(driver):
    """A level-4 display lasts its second on the screen, from the first frame that shows the
    cells lit to the first that shows them dark: never shorter."""
    found = controls(driver)
    found["input[type=radio]"][3].click()
    driver.execute_script(WATCH_FRAMES, GREEN)
    time.sleep(0.2)
    found["button"][0].click()
    wait_until("the level-4 display did not end",
               lambda: driver.execute_script(
                   "return noted.some((f, i) => !f[1] && noted.slice(0, i).some((g) => g[1]));"),
               10)
    frames = driver.execute_script("return noted;")
    lit = next(i for i, f in enumerate(frames) if f[1])
    dark = next(i for i, f in enumerate(frames) if i > lit and not f[1])
    shown = frames[dark][0] - frames[lit][0]
    interval = (frames[-1][0] - frames[0][0]) / (len(frames) - 1)
    if shown < 1000 - 0.01:
        fail(f"the level-4 display was on the screen {shown:.1f} ms")
    if shown > 1000 + 250:
        fail(f"the level-4 display lasted {shown:.1f} ms")
    say(f"level 4 on the screen {shown:.1f} ms by its frames (a frame {interval:.1f} ms)")
    found["input[type=radio]"][0].click()


def main():
    folder = sys.argv[1]
    if not os.path.isfile(os.path.join(folder, "punktblick.wasm")):
        print(f"web: no element page in {folder} (scripts/test builds it): skipped")
        return SKIP
    if not (os.access(CHROMIUM, os.X_OK) and os.access(DRIVER, os.X_OK)):
        print("web: Chromium or its driver is not installed: skipped")
        return SKIP
    httpd = serve(folder)
    with tempfile.TemporaryDirectory() as work:
        driver = browser(os.path.join(work, "profile"))
        try:
            driver.get(f"http://127.0.0.1:{httpd.server_port}/")
            wait_until("the window's cells did not appear", lambda: driver.execute_script(
                "return document.querySelectorAll('[role=cell]').length") == 100, 30)
            places(driver)
            face(driver)
            tour(driver)
            trial_by_clicks(driver)
            by_screen_reader(driver)
            display_by_frames(driver)
            errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
            if errors:
                fail(f"errors on the console: {errors}")
        finally:
            driver.quit()
            httpd.shutdown()
    say("the element page passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
