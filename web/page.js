// The page's window: laid out from the window description the engine hands over, its 计算
// button running the engine's calculate command against the page's own boxes.
"use strict";

const kindClasses = {
  pictureBox: "picture-box",
  textBox: "text-box",
  commandButton: "command-button",
  label: "label",
};

function cssFont(font, lineHeight) {
  const size = font.points + "pt";
  return `${font.style} ${font.weight} ${lineHeight ? size + "/" + lineHeight : size} "${font.face}", sans-serif`;
}

function createControl(control) {
  let element;
  switch (control.kind) {
    case "pictureBox":
      element = document.createElement("div");
      element.setAttribute("role", "group");
      break;
    case "textBox":
      element = document.createElement("input");
      element.type = "text";
      element.autocomplete = "off";
      element.spellcheck = false;
      element.setAttribute("autocapitalize", "off");
      element.setAttribute("aria-labelledby", control.labelledBy);
      break;
    case "commandButton":
      element = document.createElement("button");
      element.type = "button";
      element.textContent = control.caption;
      break;
    case "label":
      element = document.createElement("div");
      element.textContent = control.caption;
      break;
    default:
      throw new Error(`no element for a control of kind ${control.kind}`);
  }
  element.id = control.name;
  element.className = `control ${kindClasses[control.kind]}`;
  Object.assign(element.style, {
    left: control.left + "px",
    top: control.top + "px",
    width: control.width + "px",
    height: control.height + "px",
  });
  // The alignment is a label's setting; a button centres its caption.
  if (control.kind == "label") element.style.textAlign = control.align;
  if (control.font) element.style.font = cssFont(control.font);
  if (control.colour) element.style.color = control.colour;
  // Tab follows the tab indexes; positive ones, so that the window comes before the rest of
  // the page. Labels take no focus.
  if (control.kind != "label") element.tabIndex = control.tabIndex + 1;
  return element;
}

// Draws the window into the client area; the element of each control by its name.
function buildWindow(description) {
  const root = document.documentElement.style;
  root.setProperty("--window-font", cssFont(description.font));
  root.setProperty("--line-limit", description.fontLineLimit + "px");

  const form = description.window;
  document.title = form.caption;
  document.getElementById("WindowCaption").textContent = form.caption;
  document.querySelector(".title-icon").src = document.querySelector("link[rel=icon]").href;
  const client = document.getElementById("ClientArea");
  client.id = form.name;
  client.style.width = form.width + "px";
  client.style.height = form.height + "px";
  client.style.font = cssFont(description.font, description.fontLineLimit + "px");
  client.setAttribute("aria-label", form.caption);
  client.setAttribute("role", "group");

  const elements = new Map([[form.name, client]]);
  for (const control of description.controls) {
    const element = createControl(control);
    elements.get(control.parent).appendChild(element);
    elements.set(control.name, element);
  }
  const picture = description.controls.find((control) => control.kind == "pictureBox");
  if (picture) elements.get(picture.name).setAttribute("aria-label", form.caption);
  return elements;
}

// On a screen narrower than the window, the whole window shrinks to fit; it never grows.
function fitWindow() {
  const place = document.getElementById("WindowPlace");
  const frame = document.getElementById("WindowFrame");
  const available = document.documentElement.clientWidth - 2 * place.getBoundingClientRect().left;
  const scale = Math.min(1, available / frame.offsetWidth);
  frame.style.transform = scale < 1 ? `scale(${scale})` : "";
  place.style.width = frame.offsetWidth * scale + "px";
  place.style.height = frame.offsetHeight * scale + "px";
}

function engineText(pointer) {
  return pointer ? JSON.parse(UTF8ToString(pointer)) : null;
}

// The run-time error's box: modal, 确定 closes it and gives the focus back.
function showRuntimeError(error, title) {
  const box = document.getElementById("ErrorBox");
  const returnFocus = document.activeElement;
  box.querySelector(".title-text").textContent = title;
  document.getElementById("ErrorBoxMessage").textContent = error.report;
  box.dataset.number = error.number;
  box.addEventListener("close", () => returnFocus && returnFocus.focus(), { once: true });
  box.showModal();
  document.getElementById("ErrorBoxOk").focus();
}

function startWindow() {
  const description = engineText(Module._veltrane_window_description());
  const elements = buildWindow(description);
  document.getElementById("ErrorBoxOk").addEventListener("click", () => document.getElementById("ErrorBox").close());
  const button = description.controls.find((control) => control.kind == "commandButton");
  elements.get(button.name).addEventListener("click", () => {
    const error = engineText(Module._veltrane_calculate());
    if (error) showRuntimeError(error, description.applicationTitle);
  });
  fitWindow();
  window.addEventListener("resize", fitWindow);
  // The window opens with the focus on its first control, so no box shows a caret.
  const first = description.controls.reduce((a, b) => (b.tabIndex < a.tabIndex ? b : a));
  elements.get(first.name).focus();
  document.getElementById("Loading").remove();
  document.body.dataset.ready = "true";
  document.body.dataset.readyAt = performance.now().toFixed(1);  // milliseconds since opening
}

var Module = { onRuntimeInitialized: startWindow };
