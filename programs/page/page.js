// The page tervok runs on: the device behind the program's web platform
// (platform/web/). It holds the file the user opened, queues the keyboard
// and pointer events for the program to take once a pass, draws the frames
// it presents, and gives the saved file back.
"use strict";

const page = (() => {
  const stage = document.getElementById("stage");
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  const image = context.createImageData(320, 200);
  const consoleLine = document.getElementById("console");
  const ended = document.getElementById("ended");
  const endedText = document.getElementById("ended-text");
  const fileInput = document.getElementById("file");

  // Record kinds, as platform/web/page_calls.h numbers them.
  const KeyDown = 1, KeyUp = 2, PointerMove = 3, ButtonDown = 4, ButtonUp = 5,
    StageSize = 6, Close = 7;

  let ready = false;      // the program is loaded
  let running = false;    // a run is under way
  let current = null;     // {name, bytes, handle, prepare, save}: the file of this run
  let tools = null;       // the tools beside the canvas (tools.js), once loaded
  let pending = null;     // a file given while a run was still ending
  let unsaved = false;
  let outcome = "";       // " - saved" or " - save failed: why", until the skin changes
  let events = [];        // records of four numbers
  let keyWaiters = [];    // runs waiting for any key
  const held = new Map(); // code of a key down -> the usage it sent
  let enterTakenByAlt = false;
  let firstFrameSeen = false;
  const SavedText = " - saved", FailedText = " - save failed";

  // ---- Keys: the USB HID usage of each key by its place on the keyboard,
  // which the program turns into a PC scan code. Letters and the signs the
  // program binds go by what the key says instead, so that they work on any
  // layout: "+" is the key of "=" on a US keyboard, and the keypad's + and -
  // zoom too.
  const usageByCode = new Map();
  const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  [...letters].forEach((l, i) => usageByCode.set("Key" + l, 4 + i));
  [..."1234567890"].forEach((d, i) => usageByCode.set("Digit" + d, 30 + i));
  [["Enter", 40], ["Escape", 41], ["Backspace", 42], ["Tab", 43], ["Space", 44],
   ["Minus", 45], ["Equal", 46], ["BracketLeft", 47], ["BracketRight", 48],
   ["Backslash", 49], ["Semicolon", 51], ["Quote", 52], ["Backquote", 53],
   ["Comma", 54], ["Period", 55], ["Slash", 56], ["CapsLock", 57],
   ["PrintScreen", 70], ["ScrollLock", 71], ["Pause", 72], ["Insert", 73],
   ["Home", 74], ["PageUp", 75], ["Delete", 76], ["End", 77], ["PageDown", 78],
   ["ArrowRight", 79], ["ArrowLeft", 80], ["ArrowDown", 81], ["ArrowUp", 82],
   ["NumLock", 83], ["NumpadDivide", 84], ["NumpadMultiply", 85],
   ["NumpadSubtract", 86], ["NumpadAdd", 87], ["NumpadEnter", 88],
   ["Numpad0", 98], ["NumpadDecimal", 99], ["IntlBackslash", 100],
   ["ContextMenu", 101], ["ControlLeft", 224], ["ShiftLeft", 225], ["AltLeft", 226],
   ["MetaLeft", 227], ["ControlRight", 228], ["ShiftRight", 229], ["AltRight", 230],
   ["MetaRight", 231]].forEach(([code, usage]) => usageByCode.set(code, usage));
  for (let n = 1; n <= 12; ++n) usageByCode.set("F" + n, 57 + n);
  for (let n = 1; n <= 9; ++n) usageByCode.set("Numpad" + n, 88 + n);
  const usageBySymbol = new Map([["=", 46], ["+", 46], ["-", 45]]);
  [...letters.toLowerCase()].forEach((l, i) => usageBySymbol.set(l, 4 + i));

  function usageOf(event) {
    const symbol = event.key.length === 1 ? event.key.toLowerCase() : "";
    return usageBySymbol.get(symbol) || usageByCode.get(event.code) || 0;
  }

  // The browser's own keys stay the browser's: reload, fullscreen, its tools.
  function leftToBrowser(event) {
    return event.ctrlKey || event.metaKey || ["F5", "F11", "F12"].includes(event.code);
  }

  function onKeyDown(event) {
    keyWaiters.splice(0).forEach((wake) => wake());
    if (event.code.endsWith("Enter") && event.altKey) {
      if (!event.repeat) toggleFullscreen();
      enterTakenByAlt = true;
      event.preventDefault();
      return;
    }
    if (!running || leftToBrowser(event)) return;
    event.preventDefault();
    if (enterTakenByAlt && event.code.endsWith("Enter")) return;
    const usage = event.repeat && held.has(event.code) ? held.get(event.code) : usageOf(event);
    if (usage === 0) return;
    held.set(event.code, usage);
    events.push([KeyDown, usage, event.repeat ? 1 : 0, 0]);
  }

  function onKeyUp(event) {
    if (event.code.endsWith("Enter") && enterTakenByAlt) {
      enterTakenByAlt = false; // its release is no key byte either
      return;
    }
    // A key comes up as the key it went down as, whatever Shift did meanwhile.
    const usage = held.has(event.code) ? held.get(event.code) : usageOf(event);
    held.delete(event.code);
    if (!running || leftToBrowser(event)) return;
    event.preventDefault(); // a focused button would take Space's release as a click
    if (usage !== 0) events.push([KeyUp, usage, 0, 0]);
  }

  // ---- The pointer, in the stage's pixels; the program maps it through the
  // letterbox. Mouse events rather than pointer events: each button's press
  // and release comes as its own event even while another is held.
  function stagePoint(event) {
    const box = stage.getBoundingClientRect();
    return [Math.floor(event.clientX - box.left), Math.floor(event.clientY - box.top)];
  }
  const buttonBit = (event) => (event.button === 0 ? 1 : event.button === 2 ? 2 : 0);

  function onMouseMove(event) {
    if (running) events.push([PointerMove, ...stagePoint(event), 0]);
  }
  function onMouseButton(kind, event) {
    const bit = buttonBit(event);
    if (!running || bit === 0) return;
    event.preventDefault();
    events.push([kind, bit, ...stagePoint(event)]);
  }

  function sendStageSize() {
    events.push([StageSize, stage.clientWidth, stage.clientHeight, 0]);
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }

  // What the tools beside the canvas follow: a save's outcome, a run's end.
  function notify(kind, text) {
    window.dispatchEvent(new CustomEvent("tervok-page", {detail: {kind, text}}));
  }

  // ---- The console line under the canvas: what tervok prints.
  function print(text) {
    consoleLine.textContent += text;
    consoleLine.scrollTop = consoleLine.scrollHeight;
    console.log(text.replace(/\n$/, ""));
  }

  // The window's title: the file's name, "*" while the skin has unsaved
  // paint, and the outcome of the last save until the skin next changes.
  function showTitle() {
    document.title = current && running ?
      "tervok - " + current.name + (unsaved ? "*" : "") + outcome : "tervok";
  }

  // ---- Runs: each file the user gives starts the program anew on it. A run
  // still going is asked to close, as a window is: where its skin has unsaved
  // paint it asks on the canvas whether to save first.
  // The tools, where loaded, take every file as their document and may give
  // the bytes at the run's start (prepare) and take its saves (save).
  function start(name, bytes, handle, hooks) {
    if (!hooks && tools) hooks = tools.adopt(name, bytes, handle);
    pending = {name, bytes, handle, ...hooks};
    if (running) {
      events.push([Close, 0, 0, 0]);
      keyWaiters.splice(0).forEach((wake) => wake());
    } else if (ready) {
      runPending();
    }
  }

  function runPending() {
    current = pending;
    pending = null;
    running = true;
    unsaved = false;
    outcome = "";
    events = [];
    held.clear();
    consoleLine.textContent = "";
    ended.style.display = "none";
    stage.classList.add("running");
    if (document.activeElement) document.activeElement.blur();
    showTitle();
    sendStageSize();
    const run = current;
    Promise.resolve(run.prepare ? run.prepare() : run.bytes).then((bytes) => {
      run.bytes = bytes;
      return Module.ccall("tervok_run", "number", ["string"], [run.name], {async: true});
    }).then(onEnded, (error) => {
      print("tervok stopped: " + error + "\n");
      onEnded(-1);
    });
  }

  function onEnded(status) {
    running = false;
    unsaved = false;
    stage.classList.remove("running");
    if (pending) {
      runPending();
      return;
    }
    showTitle();
    notify("ended", status);
    endedText.textContent = status === 0 ? "tervok has ended." :
      "tervok could not open " + current.name + ".";
    ended.style.display = "flex";
  }

  async function openWithPicker() {
    if (!window.showOpenFilePicker) {
      fileInput.click();
      return;
    }
    let handles;
    try {
      handles = await window.showOpenFilePicker({
        types: [{description: "MDL models", accept: {"application/octet-stream": [".mdl"]}}],
      });
    } catch (error) {
      return; // the user cancelled
    }
    open(await handles[0].getFile(), handles[0]);
  }

  async function onFileChosen() {
    const file = fileInput.files[0];
    fileInput.value = "";
    if (file) open(file, null);
  }

  async function onDrop(event) {
    event.preventDefault();
    stage.classList.remove("dragging");
    const item = event.dataTransfer.items && event.dataTransfer.items[0];
    // Both asked for at once: the drop's data is gone after this event.
    const handlePromise = item && item.kind === "file" && item.getAsFileSystemHandle ?
      item.getAsFileSystemHandle().catch(() => null) : Promise.resolve(null);
    const file = event.dataTransfer.files[0];
    if (!file) return;
    const handle = await handlePromise;
    open(file, handle && handle.kind === "file" ? handle : null);
  }

  // ---- Saving: written back where the browser lets us (a file opened with
  // the picker or dropped from the desktop in Chromium; the browser writes a
  // new file and puts it in place of the old one when closed), else offered
  // as a download under the file's own name. Gives "" when done, else why not.
  async function open(file, handle) {
    if (tools) return tools.open(file, handle);
    start(file.name, new Uint8Array(await file.arrayBuffer()), handle);
  }

  async function writeFile(name, bytes) {
    if (!current || name !== current.name) return "the page holds no file of that name";
    if (current.save) return current.save(bytes);
    return deliver(name, bytes, current.handle);
  }

  async function deliver(name, bytes, handle) {
    if (handle) return writeInPlace(handle, bytes);
    download(name, bytes, "application/octet-stream");
    return "";
  }

  function download(name, bytes, type) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], {type}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  async function writeInPlace(handle, bytes) {
    try {
      const mode = {mode: "readwrite"};
      if ((await handle.queryPermission(mode)) !== "granted" &&
          (await handle.requestPermission(mode)) !== "granted") {
        return "the browser was not allowed to change " + handle.name;
      }
      const writable = await handle.createWritable();
      await writable.write(bytes);
      await writable.close();
      return "";
    } catch (error) {
      return "the browser could not write " + handle.name + ": " + error.message;
    }
  }

  // ---- What the program calls (platform/web/page_calls.cpp).
  const api = {
    print,
    nextKey: () => new Promise((wake) => keyWaiters.push(wake)),
    fileNamed: (name) => (current && name === current.name ? current.bytes : null),
    writeFile,
    showCanvas(shown) {
      canvas.style.display = shown ? "block" : "none";
    },
    present(pixels) {
      image.data.set(pixels);
      context.putImageData(image, 0, 0);
      if (!firstFrameSeen) {
        firstFrameSeen = true;
        window.tervokFirstFrameMs = performance.now();
      }
      ++api.framesPresented;
    },
    placeCanvas(x, y, width, height) {
      Object.assign(canvas.style, {left: x + "px", top: y + "px", width: width + "px",
        height: height + "px"});
    },
    showUnsaved(value) {
      // A failed save's word lasts until the skin changes; a good one, until
      // there is paint again to save.
      if (outcome.startsWith(FailedText) || value) outcome = "";
      unsaved = value;
      showTitle();
    },
    showSaveOutcome(saved, reason) {
      outcome = saved ? SavedText : FailedText + (reason ? ": " + reason : "");
      showTitle();
      notify("outcome", outcome);
    },
    takeEvents(view, capacity) {
      const count = Math.min(capacity, events.length);
      events.splice(0, count).forEach((record, i) => view.set(record, i * 4));
      return count;
    },
    framesPresented: 0,
    isRunning: () => running,
    usageOf,
    // Starts the program on a file, as dropping it would (for the page's tests too).
    start,
    open,
    deliver,
    download,
    isUnsaved: () => running && unsaved,
    // The tools beside the canvas: they take the file of the run under way too.
    useTools(given) {
      tools = given;
      const run = pending || current;
      if (run && !run.save) Object.assign(run, tools.adopt(run.name, run.bytes, run.handle));
    },
  };

  // ---- Wiring.
  window.addEventListener("keydown", onKeyDown);
  window.addEventListener("keyup", onKeyUp);
  window.addEventListener("mousemove", onMouseMove);
  stage.addEventListener("mousedown", (event) => onMouseButton(ButtonDown, event));
  window.addEventListener("mouseup", (event) => onMouseButton(ButtonUp, event));
  stage.addEventListener("contextmenu", (event) => event.preventDefault());
  new ResizeObserver(() => running && sendStageSize()).observe(stage);
  document.querySelectorAll("button.open").forEach((b) => b.addEventListener("click",
    openWithPicker));
  fileInput.addEventListener("change", onFileChosen);
  document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);
  // The keys belong to the program, not to the button last pressed.
  document.querySelectorAll("button").forEach((b) => b.addEventListener("click",
    () => b.blur()));
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    stage.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => stage.classList.remove("dragging"));
  document.addEventListener("drop", onDrop);
  window.addEventListener("beforeunload", (event) => {
    if (running && unsaved) {
      event.preventDefault();
      event.returnValue = "";
    }
  });

  // The bundled sample opens at once, unless the user was quicker.
  fetch("sample.mdl").then((response) => {
    if (!response.ok) throw new Error(response.status + " " + response.statusText);
    return response.arrayBuffer();
  }).then((buffer) => {
    if (!current && !pending) start("sample.mdl", new Uint8Array(buffer), null);
  }).catch((error) => print("The bundled sample could not be loaded: " + error.message + "\n"));

  api.onReady = () => {
    ready = true;
    if (pending) runPending();
  };
  return api;
})();

window.tervokPage = page;

var Module = {
  tervokPage: page,
  onRuntimeInitialized: () => page.onReady(),
  // The program itself could not be loaded (a page opened from a file rather
  // than a web server, or a browser without WebAssembly).
  onAbort: (what) => page.print("tervok could not start: " + what + "\n"),
};
