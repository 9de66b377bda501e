// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's window, made of the browser's own elements: everything the program asks of the page
// goes through these functions, and everything the page tells the program through the one
// function it exports, punktblick_event(element). Elements are made once and named by small
// numbers; only numbers and UTF-8 text cross between the two.

mergeInto(LibraryManager.library, {
  $pb: {
    elements: [],
    // The parent that each kind of element goes into; made as the first of its kind comes.
    table: null,
    rows: [],
    group: null,
    css: function (rgb) {
      return "#" + (rgb & 0xffffff).toString(16).padStart(6, "0");
    },
    add: function (element) {
      pb.elements.push(element);
      return pb.elements.length - 1;
    },
    // Places an element over its rectangle of the window, in the window's own pixels.
    place: function (element, left, top, width, height) {
      element.style.left = left + "px";
      element.style.top = top + "px";
      element.style.width = width + "px";
      element.style.height = height + "px";
    },
  },

  // int pb_make(int kind, int left, int top, int width, int height, const char *caption,
  //             int row);
  // kind: 0 push button, 1 answer field, 2 result label, 3 group box, 4 level button, 5 cell of
  // the field's row `row`. Returns the element's number. Elements come in the order of the
  // keyboard's tour.
  pb_make__deps: ["$pb"],
  pb_make: function (kind, left, top, width, height, caption, row) {
    const frame = document.getElementById("window");
    const text = UTF8ToString(caption);
    let element;
    let number;
    switch (kind) {
    case 0:
      element = document.createElement("button");
      element.type = "button";
      element.className = "push";
      element.textContent = text;
      number = pb.add(element);
      element.addEventListener("click", () => _punktblick_event(number));
      frame.append(element);
      break;
    case 1:
      element = document.createElement("input");
      element.type = "text";
      element.className = "answer";
      element.setAttribute("aria-label", text);
      element.inputMode = "numeric";
      element.autocomplete = "off";
      element.spellcheck = false;
      element.setAttribute("autocorrect", "off");
      element.setAttribute("autocapitalize", "off");
      element.setAttribute("enterkeyhint", "done");
      number = pb.add(element);
      frame.append(element);
      break;
    case 2:
      // What the label shows, and for a screen reader its caption before it ("Ergebnis:
      // Richtig !!!"), told as it appears wherever the focus is.
      element = document.createElement("div");
      element.className = "result";
      element.setAttribute("role", "status");
      element.setAttribute("aria-atomic", "true");
      const name = document.createElement("span");
      name.className = "unseen";
      name.textContent = text + ": ";
      element.append(name, document.createElement("span"));
      number = pb.add(element);
      frame.append(element);
      break;
    case 3:
      element = document.createElement("fieldset");
      element.className = "group";
      element.setAttribute("role", "radiogroup");
      const legend = document.createElement("legend");
      legend.textContent = text;
      element.append(legend);
      pb.group = { element: element, left: left, top: top };
      number = pb.add(element);
      frame.append(element);
      break;
    case 4:
      // Inside the group box, so that it is the group of its buttons; placed in the window.
      element = document.createElement("label");
      element.className = "level";
      const radio = document.createElement("input");
      radio.type = "radio";
      radio.name = "level";
      element.append(radio, text);
      number = pb.add(element);
      radio.addEventListener("change", () => {
        if (radio.checked)
          _punktblick_event(number);
      });
      pb.group.element.append(element);
      left -= pb.group.left;
      top -= pb.group.top;
      break;
    case 5:
      // The field is a table of ten rows, its cells named by their place in it.
      if (!pb.table) {
        pb.table = document.createElement("div");
        pb.table.setAttribute("role", "table");
        pb.table.setAttribute("aria-label", "Felder");
        frame.append(pb.table);
      }
      if (!pb.rows[row]) {
        pb.rows[row] = document.createElement("div");
        pb.rows[row].setAttribute("role", "row");
        pb.table.append(pb.rows[row]);
      }
      element = document.createElement("div");
      element.className = "cell";
      element.tabIndex = 0;
      element.setAttribute("role", "cell");
      element.setAttribute("aria-label", text);
      pb.rows[row].append(element);
      number = pb.add(element);
      break;
    }
    pb.place(element, left, top, width, height);
    return number;
  },

  // void pb_describe(int element, const char *description): what a screen reader reads after the
  // element's name.
  pb_describe__deps: ["$pb"],
  pb_describe: function (element, description) {
    const text = document.createElement("span");
    text.id = "description-" + element;
    text.hidden = true;
    text.textContent = UTF8ToString(description);
    document.getElementById("window").append(text);
    pb.elements[element].setAttribute("aria-describedby", text.id);
  },

  // void pb_enable(int element, int enabled);
  pb_enable__deps: ["$pb"],
  pb_enable: function (element, enabled) {
    pb.elements[element].disabled = !enabled;
  },

  // void pb_check(int element): a level button, selected.
  pb_check__deps: ["$pb"],
  pb_check: function (element) {
    pb.elements[element].firstChild.checked = true;
  },

  // void pb_limit(int element, int characters): what the answer field takes, typed or pasted.
  pb_limit__deps: ["$pb"],
  pb_limit: function (element, characters) {
    pb.elements[element].maxLength = characters;
  },

  // void pb_set_text(int element, const char *text);
  pb_set_text__deps: ["$pb"],
  pb_set_text: function (element, text) {
    const e = pb.elements[element];
    const value = UTF8ToString(text);
    if (e.localName === "input")
      e.value = value;
    else
      e.lastChild.textContent = value;
  },

  // int pb_text_size(int element): the answer field's text in UTF-8 bytes, with the final zero.
  pb_text_size__deps: ["$pb"],
  pb_text_size: function (element) {
    return lengthBytesUTF8(pb.elements[element].value) + 1;
  },

  // void pb_read_text(int element, char *buffer, int size);
  pb_read_text__deps: ["$pb"],
  pb_read_text: function (element, buffer, size) {
    stringToUTF8(pb.elements[element].value, buffer, size);
  },

  // void pb_colour(int element, int background, int text): colours as 0xAARRGGBB; a colour of 0
  // leaves that one as it is.
  pb_colour__deps: ["$pb"],
  pb_colour: function (element, background, text) {
    const style = pb.elements[element].style;
    if (background)
      style.backgroundColor = pb.css(background);
    if (text)
      style.color = pb.css(text);
  },

  // void pb_window(int width, int height, int background): the window's client area, which the
  // page then fits to its space.
  pb_window__deps: ["$pb"],
  pb_window: function (width, height, background) {
    const frame = document.getElementById("window");
    frame.style.backgroundColor = pb.css(background);
    // The page placed the window at the size the build gave it: only another size is placed
    // again, which costs the start a layout of the page.
    if (frame.dataset.size === width + "x" + height)
      return;
    frame.dataset.size = width + "x" + height;
    frame.style.width = width + "px";
    frame.style.height = height + "px";
    if (typeof punktblick === "object" && punktblick.place)
      punktblick.place();
  },

  // void pb_ready(void): the window is made; the page shows it in place of its message.
  pb_ready: function () {
    if (typeof punktblick === "object" && punktblick.started)
      punktblick.started();
  },

  // void pb_design(const char *name, const char *value): one of the window's measures or faces
  // for the page's style sheet, as the custom property --name.
  pb_design: function (name, value) {
    document.getElementById("window").style.setProperty("--" + UTF8ToString(name),
                                                         UTF8ToString(value));
  },
});
