#!/usr/bin/python3
# SPDX-FileCopyrightText: The Punktblick authors
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The page as a person meets it: the folder served on 127.0.0.1, the page in headless Chromium,
# driven with real clicks, keys and taps. The window stands where the page put it when parsed,
# every control where the desktop has it, in the window's colours, with the face the page brings;
# the keyboard's tour, the answer field's limit; trials at level 1 with both verdicts, by clicks
# and through the accessibility tree alone; axe-core's rules; displays measured by the browser's frames, also a
# Start inside one. As a Chromebook, an iPad and an Android tablet it is answered by taps and
# on-screen typing alone; on phones, a tablet and a board the window fills the space it has, and
# a turn of the phone keeps a display. It installs, starts with the network cut, takes a rebuild
# whole or not at all, says in German what a bad server lacks, stores nothing, fetches nothing
# but its own files and logs no error.
# Usage: check_web.py BUILD-WEB-DIR  (exit 77: skipped)
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
WEB_FOLDER = os.path.join(HERE, "..", "..", "scripts", "web-folder")
DESIGN = os.path.join(HERE, "..", "..", "src", "window", "design.h")
CHROMIUM, DRIVER = "/usr/bin/chromium", "/usr/bin/chromedriver"

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
except ImportError:
    print("web: python3-selenium is not installed: skipped")
    sys.exit(SKIP)


PREFIX = "web: "  # the engine a line is about, where several are tested


def fail(what):
    print(f"{PREFIX}FAILED: {what}", file=sys.stderr)
    sys.exit(1)


def say(what):
    print(f"{PREFIX}{what}", flush=True)


def wait_until(what, check, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if check():
            return time.monotonic()
        time.sleep(0.02)
    fail(f"{what} within {seconds} s")


class Server(http.server.SimpleHTTPRequestHandler):
    """Serves the folder as a static server with brotli_static and gzip_static would, and notes
    every request and what it sent."""
    extensions_map = {".html": "text/html; charset=utf-8", ".js": "text/javascript",
                      ".svg": "image/svg+xml", ".png": "image/png",
                      ".webmanifest": "application/manifest+json", ".woff2": "font/woff2", "": "application/octet-stream"}
    requests = []
    revalidated = []
    sent = {}
    missing = set()  # paths answered with 404, as a server that lacks a file
    wasm_type = "application/wasm"  # what many servers send instead: application/octet-stream

    def guess_type(self, path):
        return Server.wasm_type if path.endswith(".wasm") else super().guess_type(path)

    def send_head(self):
        Server.requests.append(self.path)
        if self.headers.get("Cache-Control") == "max-age=0":  # the worker keeping its set
            Server.revalidated.append(self.path)
        if self.path.split("?")[0] in Server.missing:
            self.send_error(404)
            return None
        path = self.translate_path(self.path)
        accepted = self.headers.get("Accept-Encoding", "")
        for coding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if coding in accepted and os.path.isfile(path + suffix):
                body = open(path + suffix, "rb")
                Server.sent[self.path] = coding
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", coding)
                self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
                self.end_headers()
                return body
        return super().send_head()

    def log_message(self, *args):
        pass


def serve(folder):
    httpd = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Server, directory=folder))
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd



def browser(profile, *flags):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    # No calls home, which this machine's closed network would refuse.
    for flag in ["--headless=new", "--no-sandbox", "--force-device-scale-factor=1",
                 "--window-size=1024,768", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-quic",
                 f"--user-data-dir={profile}", *flags]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(DRIVER), options=options)
    driver.set_script_timeout(90)
    desk(driver)
    return driver


def desk(driver, ratio=1):
    """A desktop browser's page of 600 x 480 CSS pixels: room for the window at its own size."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 600, "height": 480, "deviceScaleFactor": ratio, "mobile": False})


def design():
    """The window's colours by name, and every control's place in the window in pixels, from the
    twips that design.h names."""
    text = open(DESIGN, encoding="utf-8").read()
    n = {name: int(v) for name, v in re.findall(r"inline constexpr int (\w+) = (\d+);", text)}
    colours = {name: f"rgb({r}, {g}, {b})" for name, r, g, b in re.findall(
        r"inline constexpr Rgb (\w+) = rgb\((\d+), (\d+), (\d+)\);", text)}
    # and those named after another
    for name, other in re.findall(r"inline constexpr Rgb (\w+) = (\w+);", text):
        colours[name] = colours[other]

    def pixels(*twips):
        return [(t + n["TwipsPerPixel"] // 2) // n["TwipsPerPixel"] for t in twips]

    rects = {name: pixels(*map(int, values)) for name, *values in re.findall(
        r"TwipRect (\w+)\{(\d+), (\d+), (\d+), (\d+)\};", text)}
    left, top, width, height = map(int, re.search(
        r"TwipRect FirstLevelButton\{(\d+), (\d+), (\d+), (\d+)\};", text).groups())
    for level in range(1, 5):
        rects[f"level {level}"] = pixels(left + (level - 1) * n["LevelButtonPitch"], top, width,
                                         height)
    for i in range(n["CellCount"]):
        row, column = divmod(i, n["CellsPerRow"])
        rects[f"cell {i + 1}"] = pixels(
            n["FieldLeft"] + n["CellPitch"] * column +
            (n["BlockGapX"] if column >= n["CellsPerBlock"] else 0),
            n["FieldTop"] + n["CellPitch"] * row +
            (n["BlockGapY"] if row >= n["CellsPerBlock"] else 0), n["CellSize"], n["CellSize"])
    return colours, rects


COLOURS, RECTS = design()
GREEN, RED = COLOURS["LitCell"], COLOURS["WrongVerdict"]
# Each control by its name here and in design.h.
CONTROLS = {"Start": "StartButton", "Stop": "StopButton", "answer": "AnswerField",
            "OK": "OkButton", "verdict": "VerdictLabel", "count": "CountLabel",
            "levels": "LevelFrame", **{f"level {i}": f"level {i}" for i in range(1, 5)},
            **{f"cell {i}": f"cell {i}" for i in range(1, 101)}}

# The page's controls by name, for the scripts below: find(name).
FIND = """
const find = (name) => {
  const w = document.getElementById("window");
  const all = (selector) => w.querySelectorAll(selector);
  const [kind, number] = name.split(" ");
  return {Start: all("button")[0], Stop: all("button")[1], OK: all("button")[2],
          answer: all("input[type=text]")[0], verdict: all("[role=status]")[0],
          count: all("[role=status]")[1], levels: all("fieldset")[0],
          level: all("input[type=radio]")[number - 1], cell: all("[role=cell]")[number - 1]}[kind];
};
"""
# A control's place in the window's own pixels, whatever scale the page has fitted it to, and on
# the page in CSS pixels.
PLACE = FIND + """
const w = document.getElementById("window"), frame = w.getBoundingClientRect();
const fit = frame.width / w.offsetWidth;
const control = arguments[0] === "level" ? find(arguments[1]).parentNode : find(arguments[1]);
const r = control.getBoundingClientRect();
return [[r.left - frame.left, r.top - frame.top, r.width, r.height].map((v) => v / fit),
        [r.left, r.top, r.width, r.height]];
"""
STATE = FIND + """
const shown = (label) => find(label).lastChild.textContent;
return {cells: [...document.querySelectorAll("[role=cell]")]
          .map((c) => getComputedStyle(c).backgroundColor),
        enabled: ["Start", "Stop", "OK"].filter((b) => !find(b).disabled),
        answer: find("answer").value, verdict: shown("verdict"),
        colour: getComputedStyle(find("verdict")).color, count: shown("count"),
        level: [1, 2, 3, 4].find((l) => find("level " + l).checked)};
"""


class Page:
    """The window in a page: its controls pressed by a real pointer where they stand, and its
    state read from the page. Chromium's; other engines' drivers give their own js, click_at and
    type."""

    def __init__(self, driver):
        self.driver = driver

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def click_at(self, x, y):
        actions = ActionChains(self.driver)
        actions.w3c_actions.pointer_action.move_to_location(round(x), round(y)).click()
        actions.perform()

    def type(self, text):
        ActionChains(self.driver).send_keys(text).perform()

    def place(self, name):
        """Where the control stands: in the window's pixels, and on the page in CSS pixels."""
        return self.js(PLACE, "level" if name.startswith("level ") else "", name)

    def centre(self, name):
        x, y, w, h = self.place(name)[1]
        return x + w / 2, y + h / 2

    def press(self, name):
        self.click_at(*self.centre(name))

    def state(self):
        return self.js(STATE)

    def lit(self):
        """How many cells are lit, if they are the first n and the others dark."""
        cells = self.state()["cells"]
        n = 0
        while n < len(cells) and cells[n] == GREEN:
            n += 1
        if any(c != COLOURS["DarkCell"] for c in cells[n:]):
            fail(f"the field shows {cells}, not the first cells lit and the rest dark")
        return n

    def answer(self, text):
        """Clicks the answer field, types, and presses OK."""
        self.press("answer")
        if self.js("return document.activeElement.getAttribute('inputmode')") != "numeric":
            fail("a click on the answer field focused nothing that asks for the number pad")
        self.type(text)
        self.press("OK")

    def verdict(self, right, n):
        """Waits for the verdict on n, right or wrong, with the count revealed."""
        words, colour = ("Richtig !!!", GREEN) if right else ("Falsch !!!", RED)
        wait_until(f"no {words} for {n}", lambda: [self.state()[k] for k in (
            "verdict", "colour", "count")] == [words, colour, str(n)], 5)


# Installed before the page's own scripts: where the window stood once the page was parsed, how
# far anything on the page moved since (the browser's layout-shift score), the time of the
# window's first frame, in ms from asking for the page, and what the page's content security
# policy refused. Builds whose window was drawn into a canvas are timed by their first draw, so
# that benchmarks can compare with them.
LAYOUT = """
window.punktblick_layout = {shift: 0, parsed: null, drawn: null, resized: false, moved: []};
window.punktblick_violations = [];
document.addEventListener('securitypolicyviolation', (e) => punktblick_violations.push(
  `${e.effectiveDirective} ${e.blockedURI} ${e.sourceFile}:${e.lineNumber}`));
let punktblick_drawn;
punktblick_layout.first = new Promise((resolve) => { punktblick_drawn = resolve; });
const first_frame = (time) => {
  if (punktblick_layout.drawn === null) {
    punktblick_layout.drawn = time;
    punktblick_drawn();
  }
};
addEventListener('resize', () => { punktblick_layout.resized = true; });
const draw = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...args) {
  first_frame(performance.now());
  return draw.apply(this, args);
};
new PerformanceObserver(list => {
  for (const entry of list.getEntries()) {
    punktblick_layout.shift += entry.value;
    for (const moved of entry.sources || []) {
      const r = (rect) => [rect.x, rect.y, rect.width, rect.height].join(',');
      punktblick_layout.moved.push(`${moved.node ? moved.node.nodeName + '#' + moved.node.id : '?'}`
        + ` ${r(moved.previousRect)} -> ${r(moved.currentRect)} at ${Math.round(entry.startTime)}`
        + ` ms, viewport ${innerWidth}x${innerHeight}`);
    }
  }
}).observe({type: 'layout-shift', buffered: true});
document.addEventListener('DOMContentLoaded', () => {
  const w = document.getElementById('window'), r = w.getBoundingClientRect();
  punktblick_layout.parsed = [r.x, r.y, r.width, r.height];
  // The element page shows its window once its message goes: the next frame shows it.
  const status = document.getElementById('status');
  if (document.getElementById('qtcanvas') || !status)
    return;
  new MutationObserver(() => {
    if (status.hidden)
      requestAnimationFrame(first_frame);
  }).observe(status, {attributes: true});
});
"""

# Notes, for each frame from the next on, its time and how many cells it shows lit: what the
# cells are once the frame's last animation callback has run, whoever asked for it; and for each
# pointer release, how many frames were noted before it. (A frame's time may lie before the
# events it handles: Firefox gives its frames the time of the screen's refresh.)
WATCH_FRAMES = """
window.noted = [];
window.noted_clicks = [];
if (!window.watching) {
  window.watching = true;
  addEventListener("pointerup", (e) => noted_clicks.push([noted.length, e.timeStamp]), true);
  const cells = document.querySelectorAll("[role=cell]");
  const green = arguments[0];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    callback(time);
    let lit = 0;
    for (const cell of cells)
      lit += getComputedStyle(cell).backgroundColor === green;
    if (noted.length && noted[noted.length - 1][0] === time)
      noted[noted.length - 1][1] = lit;
    else
      noted.push([time, lit]);
  });
  (function note() { requestAnimationFrame(note); })();
}
"""


# How far two frames' times may lie from their true distance: Firefox gives pages its clock to
# the millisecond only, with jitter.
TICK = 1.0


def watch_frames(page):
    page.js(WATCH_FRAMES, GREEN)


def display(page):
    """Waits until the display begun by the last click has gone dark: the ms from the click, and
    from the first frame that shows the cells it lit to the first that shows the field dark."""
    click, lit, dark = display_times(page)
    return dark - click, dark - lit


def display_times(page):
    """The times of the last click, of the first frame that shows the cells it lit and of the
    first that shows the field dark again, once that has come. A Start inside a display lights
    its cells over those of the one before: its first frame is the first whose count differs
    (where the counts are the same, the first after the click)."""
    def seen():
        clicks, frames = page.js("return [noted_clicks, noted];")
        (noted_before, click), after = clicks[-1], frames[clicks[-1][0]:]
        before = frames[noted_before - 1][1] if noted_before else 0
        lit = next((i for i, f in enumerate(after) if f[1] and f[1] != before), None)
        if lit is None:
            lit = next((i for i, f in enumerate(after) if f[1]), None)
        dark = next((f[0] for f in after[lit:] if not f[1]), None) if lit is not None else None
        return None if dark is None else (click, after[lit][0], dark)
    wait_until("the display did not end", seen, 10)
    return seen()


def open_window(driver, page, url):
    """Loads the page and waits, however long loading takes, until the window is shown; it must
    stand where the page put it when parsed, and nothing on the page may have moved. Returns the
    ms from asking for the page to the window's first frame, by the page's clock."""
    if not getattr(driver, "watches_layout", False):
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": LAYOUT})
        driver.watches_layout = True
    driver.get(url)
    # Awaited inside the page: asking over and over would compete with the start being timed.
    driver.execute_async_script("""const done = arguments[arguments.length - 1];
                                   punktblick_layout.first.then(done); setTimeout(done, 60000);""")
    layout = driver.execute_script("return punktblick_layout")
    if layout["drawn"] is None:
        fail("no window on the page within 60 s; the page says: " + driver.execute_script(
            "return document.getElementById('status').textContent"))
    place = page.js("const r = document.getElementById('window').getBoundingClientRect();"
                    "return [r.x, r.y, r.width, r.height];")
    # Headless Chromium now and then sets its window's size only after the page has begun: the
    # page then places the window anew, as it must.
    if layout["resized"]:
        layout["parsed"], layout["shift"] = place, 0
    if layout["parsed"] != place or any(v != int(v) for v in place[:2]):
        fail(f"the window stood at {layout['parsed']} once the page was parsed and stands at "
             f"{place} when shown")
    violations = page.js("return punktblick_violations")
    if violations:
        fail(f"the page broke its own policy: {violations}")
    if layout["shift"] > 0:
        fail(f"the page's layout shifted by {layout['shift']:.4f} while the program started: "
             f"{'; '.join(layout['moved'])}")
    return layout["drawn"]


def places(page):
    """Every control where the desktop's window has it, within a pixel; where none stands, the
    window itself in its colour."""
    for name, rect in CONTROLS.items():
        place = page.place(name)[0]
        if any(abs(a - b) > 1 for a, b in zip(place, RECTS[rect])):
            fail(f"{name} stands at {place}, not at {RECTS[rect]}")
    shown = page.js("""
        const w = document.getElementById("window"), r = w.getBoundingClientRect();
        const fit = r.width / w.offsetWidth;
        return arguments[0].map(([x, y]) => {
          const e = document.elementFromPoint(r.left + x * fit, r.top + y * fit);
          return e === w ? getComputedStyle(w).backgroundColor : e.id || e.className;
        });""", [[20, 20], [300, 20], [560, 20], [360, 150], [560, 410], [20, 300]])
    if shown != [COLOURS["WindowColour"]] * len(shown):
        fail(f"the window's background shows {shown}, not {COLOURS['WindowColour']}")
    state = page.state()
    if state["cells"] != [COLOURS["DarkCell"]] + [COLOURS["UntouchedCell"]] * 99 or \
            state["enabled"] != ["Start"] or state["level"] != 1:
        fail(f"before a trial: {state}")
    say("the window with its controls and 100 cells where design.h puts them, in its colours")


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
    room = RECTS["VerdictLabel"][2] - 4
    if any(w > room for w in widths):
        fail(f"in the page's face {texts} are {widths} wide, the label {room}")
    say(f"the page's face loads; {texts} {[round(w) for w in widths]} px wide in a label of "
        f"{room}")


def tour(page):
    """The keyboard's tour by Tab: the cells in reading order, Start, the checked level, the
    answer; disabled buttons and the labels are passed over."""
    page.js("document.activeElement.blur();")
    seen = []
    for _ in range(103):
        page.type(Keys.TAB)
        seen.append(page.js(
            "const e = document.activeElement; return e.getAttribute('aria-label') || "
            "e.textContent || (e.type === 'radio' ? 'level ' + e.parentNode.textContent : '');"))
    expected = [f"Feld {i}" for i in range(1, 101)] + ["Start", "level 1", "Antwort"]
    if seen != expected:
        fail(f"Tab goes {seen}")
    if page.js("return [...document.querySelectorAll('[tabindex]')].some((e) => e.tabIndex > 0)"):
        fail("an element has a tabindex above 0")
    say("Tab visits the 100 cells, Start, the level group and the answer, in that order")


def exercise(page):
    """The trials a person does, on any engine: level 1 right and wrong by clicks and keys, with a
    fourth digit refused; a level-4 display by its frames; a Start inside a level-2 display."""
    page.press("level 1")
    for right in (True, False):
        page.press("Start")
        n = page.lit()
        state = page.state()
        if not 1 <= n <= 100 or state["enabled"] != ["Stop", "OK"] or state["answer"] or \
                state["verdict"] or state["count"]:
            fail(f"Start lit {n} cells and left {state}")
        page.answer(str(n if right else n % 100 + 1) + ("" if right else "0123"))
        page.verdict(right, n)
        if page.state()["enabled"] != ["Stop"] or page.lit() != n:
            fail("OK still enabled after the verdict, or the cells gone")
        if not right and len(page.state()["answer"]) != 3:
            fail(f"the answer field took {page.state()['answer']!r}")
        page.press("Stop")
        if page.lit() != 0 or page.state()["enabled"] != ["Start"]:
            fail("Stop did not end the trial")
    say("level 1: cells in reading order, a right and a wrong answer judged in their colours "
        "with the count; a fourth digit refused")

    watch_frames(page)
    page.press("level 4")
    page.press("Start")
    after_click, shown = display(page)
    if page.lit() != 0 or not 1000 - TICK <= shown <= 1000 + 100 or after_click > 1500:
        fail(f"level 4 on the screen {shown:.1f} ms, dark {after_click:.1f} ms after the click")
    say(f"level 4: on the screen {shown:.1f} ms by its frames, dark {after_click:.0f} ms after "
        "the click")

    # Level 2, and right after it, level 4 and Start again: the inner display ends after its
    # second, the outer one at its own four. OK must be pressed within those four seconds, so
    # nothing waits in between: a slow machine's driver needs the time.
    page.press("level 2")
    page.press("Start")
    outer = time.monotonic()
    page.press("level 4")
    page.press("Start")
    _, inner = display(page)
    if page.state()["enabled"] != ["Start", "OK"]:
        fail(f"after the inner display: {page.state()['enabled']} enabled")
    page.press("OK")  # an empty answer, to see the outer display enable OK again
    pressed = time.monotonic() - outer
    if pressed >= 3.8:
        fail(f"too slow to tell: OK pressed only {pressed:.2f} s into the outer display")
    wait_until("no verdict on the empty answer", lambda: page.state()["verdict"], 5)
    again = wait_until("OK never came back", lambda: "OK" in page.state()["enabled"], 6) - outer
    if not (1000 - TICK <= inner <= 1100 and 3.9 <= again <= 5.0):
        fail(f"inner display {inner:.3f} ms, OK back {again:.2f} s into the outer")
    page.press("level 1")
    say(f"Start inside a level-2 display: the inner level-4 display {inner:.1f} ms, OK enabled "
        f"again {again:.2f} s into the outer one")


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


def by_screen_reader(driver, page):
    """The page as a screen reader reads it, and a trial driven through it alone."""
    nodes = ax_tree(driver)
    for name in ("Start", "Stop", "OK"):
        ax_one(nodes, "button", name)
    group = ax_one(nodes, "radiogroup", "Schwierigkeit")
    radios = [n for n in nodes if n["r"] == "radio"]
    if [(r["n"], r["p"].get("checked")) for r in radios] != [
            (str(level), str(level == 1).lower()) for level in range(1, 5)]:
        fail("the levels are not 1 to 4 with 1 checked")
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
    n = page.lit()
    if [(c["n"], c["p"]) for c in ax_tree(driver) if c["r"] == "cell"] != cells:
        fail("a cell's object tells whether it is lit")
    ax_do(driver, field, "function (v) { this.value = v; this.dispatchEvent(new InputEvent("
          "'input', {bubbles: true})); }", str(n))
    ax_do(driver, ax_one(nodes, "button", "OK"), "function () { this.click(); }")
    spoken = ["Ergebnis: Richtig !!!", f"Anzahl: {n}"]
    wait_until(f"{spoken} not announced", lambda: live_regions(driver) == spoken, 5)
    ax_do(driver, ax_one(nodes, "button", "Stop"), "function () { this.click(); }")
    if page.lit() != 0:
        fail("Stop through its object did not end the trial")
    say(f"accessibility tree: buttons, {group['n']!r} of levels 1 to 4, the answer field, 100 "
        f"cells in ten rows; a trial through it alone, {spoken} read")


# axe-core's rules on the page as it stands: the violations, each with the places it found.
AXE = """
const done = arguments[arguments.length - 1];
axe.run(document).then((found) => done(found.violations.concat(found.incomplete).map(
  (v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})`)),
  (error) => done([String(error)]));
"""


def axe(driver, page):
    """axe-core (npm, pinned) finds nothing to fault or to doubt, before a trial and with each
    verdict shown."""
    tool = subprocess.run(["bash", os.path.join(HERE, "..", "..", "scripts", "npm-tools"), "axe"],
                          capture_output=True, text=True, check=True).stdout.strip()
    with open(os.path.join(tool, "axe.min.js"), encoding="utf-8") as f:
        page.js(f.read())
    for right in (None, True, False):
        if right is not None:
            page.press("Start")
            n = page.lit()
            page.answer(str(n if right else n % 100 + 1))
            page.verdict(right, n)
        found = driver.execute_async_script(AXE)
        if found:
            fail(f"axe-core: {found}")
        if right is not None:
            page.press("Stop")
    say("axe-core: no violation and nothing in doubt, before a trial and with each verdict")


def tap(driver, page, name):
    point = dict(zip("xy", page.centre(name)))
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart",
                                                         "touchPoints": [point]})
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def screen_key(driver, key, code, text=""):
    """A key as an on-screen keyboard that sends key events sends it."""
    for kind in ("keyDown", "keyUp"):
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": kind, "key": key, "code": code, "windowsVirtualKeyCode": ord(text or "\b"),
            **({"text": text} if text and kind == "keyDown" else {})})


def ime(driver, text, replacing=None):
    """An on-screen keyboard's composition: the text being composed, over the element's text from
    replacing[0] to replacing[1] where given, as a suggestion takes the place of a word."""
    driver.execute_cdp_cmd("Input.imeSetComposition", {
        "text": text, "selectionStart": len(text), "selectionEnd": len(text),
        **({"replacementStart": replacing[0], "replacementEnd": replacing[1]} if replacing else {})})


def tablet_answer(driver, page, device, typed, way):
    """Taps the answer field, which must ask for the number pad, types as an on-screen keyboard
    does, with a slip mended its own way, and taps OK."""
    tap(driver, page, "answer")
    pad = page.js("const e = document.activeElement; return e && "
                  "[e.tagName, e.getAttribute('inputmode')];")
    if pad != ["INPUT", "numeric"]:
        fail(f"{device}: a tap on the answer field focused {pad}, no number pad")
    slip = typed[:-1] + str((int(typed[-1]) + 1) % 10)
    if way == "keys":  # a slip deleted with the keyboard's Backspace key
        screen_key(driver, "9", "Digit9", "9")
        screen_key(driver, "Backspace", "Backspace")
        for digit in typed:
            screen_key(driver, digit, f"Digit{digit}", digit)
    elif way == "text":  # committed text; a slip deleted as an input method does, no key event
        for digit in slip:
            driver.execute_cdp_cmd("Input.insertText", {"text": digit})
        page.js("document.execCommand('delete')")
        driver.execute_cdp_cmd("Input.insertText", {"text": typed[-1]})
    elif way == "suggestion":  # the slip typed, then replaced whole by a suggestion
        for digit in slip:
            driver.execute_cdp_cmd("Input.insertText", {"text": digit})
        ime(driver, typed, replacing=(0, len(slip)))
        driver.execute_cdp_cmd("Input.insertText", {"text": typed})
    else:  # composed whole, as predictive input and dictation send it; committed, or still open
        ime(driver, typed)
        if way == "composition":
            driver.execute_cdp_cmd("Input.insertText", {"text": typed})
    tap(driver, page, "OK")


def tablets(driver, page, url):
    """Each device loads the page afresh and answers trials right and one wrong by taps and its
    on-screen keyboard alone."""
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                                   "maxTouchPoints": 5})
    for device, (platform, agent) in TABLETS.items():
        driver.execute_cdp_cmd("Emulation.setUserAgentOverride", {"userAgent": agent,
                                                                   "platform": platform})
        open_window(driver, page, url)
        # Each way of typing once for a right answer, which only the exact number gets.
        ways = {"iPad": ["keys", "suggestion"],
                "Android tablet": ["composition", "open composition"]}.get(device, ["text"])
        for right, way in [(True, way) for way in ways] + [(False, "text")]:
            tap(driver, page, "Start")
            n = page.lit()
            tablet_answer(driver, page, device, str(n if right else n % 100 + 1), way)
            page.verdict(right, n)
            tap(driver, page, "Stop")
        say(f"{device}: taps and the on-screen keyboard's number pad; right answers typed as "
            f"{', '.join(ways)} judged right, a wrong one wrong")
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})


# Screens a school's children and teachers have: the visible viewport's CSS size, the pixel ratio,
# whether the browser is a phone's or tablet's, used by touch (the board by a teacher's mouse).
SCREENS = {
    "phone, portrait": (390, 664, 3, True),
    "phone, landscape": (844, 340, 3, True),
    "tablet, landscape": (1080, 740, 2, True),
    "4K board": (1920, 1080, 2, False),
    # Browsers made small on screens of one device pixel per CSS pixel: the window drawn smaller
    # than its own size.
    "laptop, low window": (900, 400, 1, False),
    "laptop, narrow window": (500, 760, 1, False),
    "snapped quarter": (480, 320, 1, False),
    "desktop, large window": (1280, 900, 1, False),
}
# Reached while the program runs: the large window made small.
LIVE = ("desktop, large window", "laptop, low window")
MARGIN, TITLE = 8, 40  # the page's margin around the window, its title line's height


def fitted(page, name, width, height):
    """The window lies whole in the visible viewport and fills it one way, less the margins and,
    where it shows, the title line."""
    x, y, w, h, seen_w, seen_h, zoom, titled = page.js(
        "const r = document.getElementById('window').getBoundingClientRect(); return "
        "[r.x, r.y, r.width, r.height, visualViewport.width, visualViewport.height, "
        "visualViewport.scale, !document.documentElement.classList.contains('bare')];")
    inside = x >= 0 and y >= 0 and x + w <= seen_w and y + h <= seen_h and zoom == 1
    filled = w >= width - 2 * MARGIN - 1 or h >= height - 2 * MARGIN - TITLE * titled - 1
    return inside and filled and abs(w / h - 582 / 423) < 0.01, (round(w), round(h))


def on_screen(driver, page, name, loaded=True):
    """Turns the browser into the screen, and waits until the page has fitted the window anew."""
    width, height, ratio, mobile = SCREENS[name]
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                                   "maxTouchPoints": 5})
    if loaded:
        wait_until(f"{name}: the window not fitted to {width}x{height}",
                   lambda: fitted(page, name, width, height)[0], 5)
        return fitted(page, name, width, height)[1]


def screen_trial(driver, page, name):
    """A trial at level 1, answered right, by touch on a phone or tablet, else by the mouse."""
    touch = SCREENS[name][3]
    press = (lambda control: tap(driver, page, control)) if touch else page.press
    press("Start")
    n = page.lit()
    press("answer")
    if touch:
        driver.execute_cdp_cmd("Input.insertText", {"text": str(n)})
    else:
        page.type(str(n))
    press("OK")
    page.verdict(True, n)
    press("Stop")


def screens(driver, page, url):
    """On each screen the window fills the space it has and serves a trial; then the phone turns
    during a level-2 display, which keeps its cells and its length, and again once the answer is
    typed, which keeps it."""
    sizes = {}
    for name in SCREENS:
        on_screen(driver, page, name, loaded=False)
        open_window(driver, page, url)
        sizes[name] = on_screen(driver, page, name)
        screen_trial(driver, page, name)
    for name in LIVE:
        on_screen(driver, page, name)
        screen_trial(driver, page, name)
    on_screen(driver, page, "phone, portrait")
    watch_frames(page)
    tap(driver, page, "level 2")
    tap(driver, page, "Start")
    n = page.lit()
    on_screen(driver, page, "phone, landscape")
    if page.lit() != n:
        fail(f"the phone turned during a display: {n} cells lit before, {page.lit()} after")
    _, shown = display(page)
    if not 4000 - TICK <= shown <= 4100:
        fail(f"a level-2 display with a turn of the phone was on the screen {shown:.1f} ms")
    tap(driver, page, "answer")
    # The on-screen keyboard opens and takes the lower part of the page: nothing moves.
    where = "return document.getElementById('window').getBoundingClientRect().toJSON()"
    before = page.js(where)
    width, height, ratio, _ = SCREENS["phone, landscape"]
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height - 150, "deviceScaleFactor": ratio, "mobile": True})
    wait_until("the page never saw the keyboard", lambda: page.js("return innerHeight") ==
               height - 150, 5)
    if page.js(where) != before:
        fail(f"the window moved from {before} to {page.js(where)} as the keyboard opened")
    driver.execute_cdp_cmd("Input.insertText", {"text": str(n)})
    on_screen(driver, page, "phone, portrait")  # turned back, the digits not yet judged
    tap(driver, page, "OK")
    page.verdict(True, n)
    tap(driver, page, "level 1")
    say(f"{', '.join(f'{k}: {v[0]}x{v[1]}' for k, v in sizes.items())}: the window whole on the "
        f"screen, a trial by taps or the mouse judged right; a turn of the phone during a level-2 "
        f"display kept its {n} cells, {shown:.1f} ms on the screen; the keyboard moved nothing, "
        f"a turn kept the digits typed; {' to '.join(LIVE)} while running: a trial judged right")
    desk(driver)
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})


def asleep(driver, page):
    """The tab put away behind another during a level-2 display, past its end, and back: the
    cells go dark no sooner than the page shows again, and the trial goes on."""
    watch_frames(page)
    page.press("level 2")
    page.press("Start")
    n = page.lit()
    page.js("window.shown_again = null; document.addEventListener('visibilitychange', () => {"
            " if (document.visibilityState === 'visible') shown_again = performance.now(); });")
    ours = driver.current_window_handle
    driver.switch_to.new_window("tab")
    time.sleep(5)
    driver.close()
    driver.switch_to.window(ours)
    _, shown = display(page)
    dark = page.js("return noted.find((f, i) => !f[1] && noted.slice(0, i).some((g) => g[1]))[0]")
    again = page.js("return shown_again")
    if again is None or shown < 4000 or dark < again - 50:
        fail(f"a display across a hidden tab went dark at {dark:.0f} ms, shown again at {again}")
    page.answer(str(n))
    page.verdict(True, n)
    page.press("Stop")
    page.press("level 1")
    say(f"the tab put away for 5 s during a level-2 display: dark in the frame it showed again "
        f"({dark - again:+.0f} ms), then judged right")


def ax_tree(driver):
    """The page as a screen reader reads it: the nodes of its accessibility tree not ignored,
    each with its role, name, description and properties."""
    nodes = [n for n in driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
             if not n.get("ignored")]
    for n in nodes:
        n["r"], n["n"] = n["role"].get("value"), n.get("name", {}).get("value", "")
        n["d"] = n.get("description", {}).get("value", "")
        n["p"] = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
    return nodes


def ax_one(nodes, role, name):
    found = [n for n in nodes if n["r"] == role and n["n"] == name]
    if len(found) != 1:
        fail(f"{len(found)} nodes {role} {name!r} in the accessibility tree")
    return found[0]


def ax_do(driver, node, function, *args):
    """Does to a node what assistive technology does: activates it, or sets its value."""
    target = driver.execute_cdp_cmd("DOM.resolveNode", {"backendNodeId": node["backendDOMNodeId"]})
    driver.execute_cdp_cmd("Runtime.callFunctionOn", {
        "objectId": target["object"]["objectId"], "functionDeclaration": function,
        "arguments": [{"value": a} for a in args]})


def wait_for_worker(page):
    """Until the page's service worker has kept its files and taken the page."""
    wait_until("no service worker took the page", lambda: page.js(
        "return navigator.serviceWorker.controller !== null"), 30)


def network(driver, on):
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": not on, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


def offline_trial(driver, page, url):
    """Once the worker has kept the files: the network cut, the page starts and judges a trial.
    Returns the ms to its first frame."""
    wait_for_worker(page)
    driver.execute_cdp_cmd("Network.enable", {})
    network(driver, False)
    try:
        first = open_window(driver, page, url)
        right_trial(page)
    finally:
        network(driver, True)
    return first


def offline(driver, page, url):
    """Once visited, the page installs as a program and starts with the network cut; it keeps
    nothing but its own files."""
    # The page adds its manifest together with its service worker.
    wait_for_worker(page)
    manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
    data = json.loads(manifest.get("data") or "{}")
    fields = {k: data.get(k) for k in ("name", "lang", "display", "start_url", "theme_color")}
    if manifest.get("errors") or fields != {
            "name": "Punktblick", "lang": "de", "display": "standalone", "start_url": "./",
            "theme_color": "#ffe0c0"} or not any("256" in i["sizes"] for i in data["icons"]):
        fail(f"the manifest: {manifest.get('errors')}, {fields}")
    asked = len(Server.requests)
    first = offline_trial(driver, page, url)
    # Only the browser's own check for a new version passes the page's cut; cut for real, it
    # fails and the kept version serves.
    asked = [r for r in Server.requests[asked:] if r != "/sw.js"]
    if asked:
        fail(f"offline, the page asked the server for {asked}")
    origin = url.rstrip("/")
    usage = driver.execute_cdp_cmd("Storage.getUsageAndQuota", {"origin": origin})
    kept = {u["storageType"] for u in usage["usageBreakdown"] if u["usage"] > 0}
    databases = page.js("return indexedDB.databases().then(list => list.length);")
    if kept - {"cache_storage", "service_workers"} or databases:
        fail(f"the page stored more than its files: {kept}, {databases} databases")
    say(f"installable (manifest: {fields['display']}, icons); with the network cut the window "
        f"came in {first:.0f} ms from the device's copy and judged a trial; stored: "
        f"{sorted(kept)} only")


def page_files(folder):
    """What the build sealed into the worker: each address the page asks for with its file's
    SHA-256, and the set's name."""
    with open(os.path.join(folder, "sw.js"), encoding="utf-8") as f:
        text = f.read()
    return (json.loads(re.search(r"^const FILES = (.*);$", text, re.M).group(1)),
            re.search(r'^const BUILD = "(.*)";$', text, re.M).group(1))


def half(folder, suffix):
    """The name of the program's half (".js", ".wasm") in the folder: named by its hash."""
    found = [n for n in os.listdir(folder) if re.fullmatch(r"punktblick\.[0-9a-f]{16}" +
                                                          re.escape(suffix), n)]
    if len(found) != 1:
        fail(f"{folder} holds {found} for the program's {suffix}")
    return found[0]


def rebuild(copy, mark):
    """The folder replaced by a rebuild of the same version with one file changed: the program's
    script, which then tells the page its build; sealed as the build seals, its compressed copy
    left stale for the seal to mend."""
    with open(os.path.join(copy, half(copy, ".js")), "a", encoding="utf-8") as f:
        f.write(f"\nwindow.punktblick_build = {mark};\n")
    subprocess.run(["/usr/bin/python3", WEB_FOLDER, "seal", copy], check=True,
                   stdout=subprocess.DEVNULL)
    return page_files(copy)[1]


# Waits for the worker that a visit found new to be kept or thrown away, if that has not happened
# already.
NEW_WORKER = """const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then((registration) => {
  const watch = (worker) => {
    const end = () => {
      if (worker.state === "redundant" || worker.state === "activated") done(worker.state);
    };
    worker.addEventListener("statechange", end);
    end();
  };
  if (registration.installing) return watch(registration.installing);
  registration.addEventListener("updatefound", () => watch(registration.installing));
  // Found and taken over before this asked: the worker that runs is the newest there is.
  registration.update().then(() => {
    if (!registration.installing && !registration.waiting) done("activated before");
  }, (error) => done("redundant: " + error));
});"""


def rebuilds(driver, page, folder):
    """Two copies of the folder on one server, each visited once: a rebuild of one with the same
    version reaches the device by the second visit after it; a copy replaced halfway is not
    kept, and its device goes on starting the last whole set; with the server stopped, each
    copy starts from its own set."""
    root = tempfile.mkdtemp()
    copies = {name: os.path.join(root, name) for name in ("punktblick", "test")}
    for copy in copies.values():
        shutil.copytree(folder, copy)
    httpd = serve(root)
    base = f"http://127.0.0.1:{httpd.server_address[1]}/"

    def visit(name):
        open_window(driver, page, base + name + "/")
        return page.js("return window.punktblick_build || 1")

    def own_sets():
        return [s for s in page.js("return caches.keys()")
                if s.startswith(f"punktblick {base}punktblick/ ")]
    try:
        for name in copies:
            visit(name)
            wait_for_worker(page)
        build = rebuild(copies["punktblick"], 2)
        first = visit("punktblick")
        kept = f"punktblick {base}punktblick/ {build}"
        wait_until("the rebuild was not kept", lambda: own_sets() == [kept], 30)
        second = visit("punktblick")
        if (first, second) != (1, 2):
            fail(f"after a rebuild, visits ran builds {first} and {second}")

        old = half(copies["test"], ".js")
        shutil.copytree(copies["test"], os.path.join(root, "old"))
        rebuild(copies["test"], 3)
        new = half(copies["test"], ".js")
        # Not uploaded yet, in any of its encodings; the old script stays.
        for name in os.listdir(copies["test"]):
            if name.startswith(new):
                os.remove(os.path.join(copies["test"], name))
        for name in os.listdir(os.path.join(root, "old")):
            if name.startswith(old):
                shutil.copyfile(os.path.join(root, "old", name), os.path.join(copies["test"], name))
        visit("test")
        outcome = driver.execute_async_script(NEW_WORKER)
        if not outcome.startswith("redundant") or visit("test") != 1:
            fail(f"a copy replaced halfway: its worker {outcome}, the next visit ran "
                 f"{page.js('return window.punktblick_build || 1')}")
    finally:
        httpd.shutdown()
        httpd.server_close()
    ran = {name: visit(name) for name in copies}
    if ran != {"punktblick": 2, "test": 1}:
        fail(f"with the server stopped, the copies ran builds {ran}")
    shutil.rmtree(root, ignore_errors=True)
    say("a rebuild of the same version ran on the second visit after it; a copy replaced "
        "halfway was not kept; with the server stopped both copies started, each its own build")


# Devices as the page sees them: navigator.platform, the user agent, and a touch screen.
TABLETS = {
    "Chromebook": ("Linux x86_64", "Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 "
                   "(KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36"),
    "iPad": ("MacIntel", "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 "
             "(KHTML, like Gecko) Version/17.0 Safari/605.1.15"),
    "Android tablet": ("Linux armv8l", "Mozilla/5.0 (Linux; Android 13; SM-X200) AppleWebKit/"
                       "537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36"),
}


def right_trial(page):
    page.press("Start")
    n = page.lit()
    page.answer(str(n))
    page.verdict(True, n)
    page.press("Stop")


def servers(driver, page, url, folder):
    """The page on servers that serve it badly, at an origin where it keeps nothing yet (it
    keeps its files only once the program has run): a missing wasm is told in German, one of
    another type still starts, fetched once."""
    fresh = url.replace("127.0.0.1", "localhost")
    wasm_type, wasm = Server.wasm_type, "/" + half(folder, ".wasm")
    said = "const s = document.getElementById('status'); return s.hidden ? '' : s.textContent"
    try:
        for missing, word in ((wasm, "404"), ("/" + half(folder, ".js"), "punktblick.js fehlt")):
            Server.missing = {missing}
            driver.get(fresh)
            wait_until(f"no word that {missing} is missing", lambda: "konnte nicht starten" in
                       page.js(said), 30)
            if word not in page.js(said):
                fail(f"without {missing} the page says: {page.js(said)}")
        Server.missing, Server.wasm_type = set(), "application/octet-stream"
        asked, kept = len(Server.requests), len(Server.revalidated)
        open_window(driver, page, fresh)
        right_trial(page)
        fetched = [r for r in Server.requests[asked:] if r == wasm]
        fetched = fetched[len([r for r in Server.revalidated[kept:] if r == wasm]):]
        if len(fetched) != 1:
            fail(f"a wasm of another type was fetched {len(fetched)} times")
    finally:
        Server.missing, Server.wasm_type = set(), wasm_type
    unexpected = [e["message"] for e in driver.get_log("browser")
                  if e["level"] == "SEVERE" and "404" not in e["message"]]
    if unexpected:
        fail(f"console errors on the bad servers: {unexpected}")
    say("the program's script or wasm missing on the server: the page says so; the wasm served as "
        "another type: it starts, fetched once")


def without_wasm_policy(driver, page, folder):
    """A browser whose policy cannot allow WebAssembly alone (Safari 15), as Chromium is with a
    page that does not ask for it: the page says in German what the browser lacks."""
    copy = tempfile.mkdtemp()
    shutil.copytree(folder, copy, dirs_exist_ok=True)
    index = os.path.join(copy, "index.html")
    with open(index, encoding="utf-8") as f:
        text = f.read()
    with open(index, "w", encoding="utf-8") as f:
        f.write(text.replace("script-src 'self' 'wasm-unsafe-eval'", "script-src 'self'"))
    for packed in (index + ".br", index + ".gz"):
        os.remove(packed)
    httpd = serve(copy)
    try:
        driver.get(f"http://localhost:{httpd.server_address[1]}/")
        said = "const s = document.getElementById('status'); return s.hidden ? '' : s.textContent"
        wait_until("no word of what the browser lacks", lambda: "Safari ab Version 16" in
                   page.js(said), 30)
    finally:
        httpd.shutdown()
        shutil.rmtree(copy, ignore_errors=True)
    driver.get_log("browser")  # the refusal, which the browser reports as an error
    say(f"a browser that cannot allow WebAssembly under the page's policy: {page.js(said)!r}")


def main():
    folder = sys.argv[1]
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"web: no web build in {folder} (scripts/build-web): skipped")
        return SKIP
    if not (os.access(CHROMIUM, os.X_OK) and os.access(DRIVER, os.X_OK)):
        print("web: Chromium or its driver is not installed: skipped")
        return SKIP
    work = tempfile.mkdtemp()
    httpd = serve(folder)
    driver = browser(os.path.join(work, "profile"))
    try:
        run(driver, Page(driver), f"http://127.0.0.1:{httpd.server_address[1]}/", folder, work)
    finally:
        driver.quit()
        httpd.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    return 0


def run(driver, page, url, folder, work):
    first = open_window(driver, page, url)
    say(f"first frame {first:.0f} ms after the page was asked for, where the page put the window "
        "when parsed; nothing on the page moved")
    places(page)
    face(driver)
    tour(page)
    exercise(page)
    # What a person sees, kept where PUNKTBLICK_WEB_SHOTS names a folder.
    page.press("Start")
    page.answer(str(page.lit()))
    driver.save_screenshot(os.path.join(os.environ.get("PUNKTBLICK_WEB_SHOTS", work), "right.png"))
    page.press("Stop")
    by_screen_reader(driver, page)
    axe(driver, page)
    asleep(driver, page)
    offline(driver, page, url)
    tablets(driver, page, url)
    screens(driver, page, url)
    servers(driver, page, url, folder)

    if page.js("return punktblick_violations"):
        fail(f"the page broke its own policy: {page.js('return punktblick_violations')}")
    stored = page.js("return [document.cookie, localStorage.length, sessionStorage.length];")
    if stored != ["", 0, 0]:
        fail(f"the page stored something: {stored}")
    own = {"/" + address.split("?")[0] for address in page_files(folder)[0]}
    strangers = {r.split("?")[0] for r in Server.requests} - own - {"/", "/sw.js", "/favicon.ico"}
    resources = page.js("return performance.getEntriesByType('resource').map(e => e.name);")
    strangers |= {r for r in resources if not r.startswith(driver.current_url.rstrip("/"))}
    if strangers:
        fail(f"requests beyond the page's files: {sorted(strangers)}")
    log = driver.get_log("browser")
    for entry in log:
        print(f"web: console {entry['level']}: {entry['message']}")
    errors = [e for e in log if e["level"] == "SEVERE"]
    if errors:
        fail(f"{len(errors)} errors on the console")
    say(f"nothing stored, {len(set(Server.requests))} files fetched, {len(log)} console lines, "
        "no error")
    rebuilds(driver, page, folder)
    without_wasm_policy(driver, page, folder)


if __name__ == "__main__":
    sys.exit(main())
