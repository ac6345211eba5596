// The page tervok runs on: the device behind the program's web platform
// (platform/web/). It holds the file the user opened, queues the keyboard
// and pointer events for the program to take once a pass, puts on the canvas
// what the program presents, and gives the saved file back.
import createTervok from "./tervok.js";

// The page's tests load it as "?test": only then does it fill in its hooks
// for them, which they import (tests/web/headless_chromium.py).
const testing = new URLSearchParams(location.search).has("test");
export const testHooks = {};

// The program's code, compiled from the first moment the page runs: its
// bytes were asked for with the page (index.html preloads them).
const programCode = WebAssembly.compileStreaming(fetch("tervok.wasm"));

// What the tools beside the canvas (tools.js) and the installed app's wiring
// (install.js) import of the page: filled in below.
export const page = {};

{
  const stage = document.getElementById("stage");
  const canvas = document.getElementById("screen");
  // Desynchronized: the canvas's changes reach the screen without waiting for
  // the page's own rendering steps, which at 70 frames a second cost the
  // browser more than the program's passes do. Opaque, as every frame is:
  // the browser then draws the canvas alone, not the stage beneath it too.
  const context = canvas.getContext("2d", {alpha: false, desynchronized: true});
  let image = null;       // the program's canvas pixels, in its memory
  const consoleLine = document.getElementById("console");
  const ended = document.getElementById("ended");
  const endedText = document.getElementById("ended-text");
  const openLarge = document.getElementById("open-large");
  // The run's refusal was for a limit that --large lifts: the program said so.
  let largeOffered = false;
  const fileInput = document.getElementById("file");

  let program = null;     // the program, once loaded
  let Kind = null;        // the event kinds and key flags, as the program numbers them
  let running = false;    // a run is under way
  let current = null;     // {name, bytes, handle, prepare, save, fileNow}: the file of this run
  let tools = null;       // the tools beside the canvas (tools.js), once loaded
  let pending = null;     // a file given while a run was still ending
  let unsaved = false;    // the skin has paint not yet saved: leaving asks first
  let events = [];        // records of four numbers
  let eventWaiters = [];  // a run waiting for any event
  let keyWaiters = [];    // runs waiting for any key
  const held = new Map(); // code of a key down -> the character it showed then
  let passes = 0;         // frames presented
  let passesBeforeRun = 0; // of them, by the runs before this one
  const known = new WeakMap(); // a file's handle -> its stamp as last read or written
  // The picture chosen with "Follow a PNG…": {handle, name, stamp, bytes, version}.
  let followed = null;

  // ---- Keys: each key by its place on the keyboard, as its USB HID usage,
  // and by the character it shows; the program decides which key of its own
  // that is (its letters and signs by what the key says, on any layout).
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

  // The character a key shows as its code point; 0 for a key named by a word
  // (Shift, F1, ArrowUp).
  function symbolOf(event) {
    const characters = [...event.key];
    return characters.length === 1 ? characters[0].codePointAt(0) : 0;
  }

  function queue(record) {
    events.push(record);
    eventWaiters.splice(0).forEach((wake) => wake());
  }

  function queueKey(kind, event, symbol) {
    const flags = (event.repeat ? Kind.Repeat : 0) | (event.altKey ? Kind.AltHeld : 0);
    queue([kind, usageByCode.get(event.code) || 0, symbol, flags]);
  }

  // The browser's own keys stay the browser's: reload, fullscreen, its tools.
  function leftToBrowser(event) {
    return event.ctrlKey || event.metaKey || ["F5", "F11", "F12"].includes(event.code);
  }

  // The keys are the painter's while the picture has the focus, or nothing
  // does; a key typed into a control of the panel is the control's.
  const inControl = () => {
    const focused = document.activeElement;
    return !!focused && focused !== document.body && focused !== stage;
  };
  const focusPicture = () => stage.focus({preventScroll: true});

  // Tab and Shift+Tab walk the panel's controls and come back to the picture.
  function walkFocus(event) {
    const controls = [...document.querySelectorAll(
      "#tools button, #tools select, #tools input, #tools summary, #bar button")]
      .filter((c) => !c.disabled && c.tabIndex >= 0 && c.offsetParent !== null);
    const focused = document.activeElement;
    const last = controls[controls.length - 1];
    if (!event.shiftKey && focused === last) {
      event.preventDefault();
      focusPicture();
    } else if (event.shiftKey && (focused === stage || !inControl()) && last) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && !inControl() && controls.length) {
      event.preventDefault();
      controls[0].focus();
    }
  }

  function onKeyDown(event) {
    if (event.code === "Tab" && !event.altKey && !event.ctrlKey && !event.metaKey) {
      walkFocus(event);
      return;
    }
    if (inControl()) {
      // Escape in the panel gives the focus back to the picture.
      if (event.code === "Escape") {
        event.preventDefault();
        focusPicture();
      }
      return;
    }
    keyWaiters.splice(0).forEach((wake) => wake());
    if (!running || leftToBrowser(event)) return;
    event.preventDefault();
    // A held key repeats as the key it went down as.
    if (!event.repeat || !held.has(event.code)) held.set(event.code, symbolOf(event));
    queueKey(Kind.KeyDown, event, held.get(event.code));
  }

  function onKeyUp(event) {
    // A key comes up as the key it went down as, whatever Shift did meanwhile.
    const wentDown = held.has(event.code);
    const symbol = wentDown ? held.get(event.code) : symbolOf(event);
    held.delete(event.code);
    if (!running || leftToBrowser(event) || (!wentDown && inControl())) return;
    event.preventDefault(); // a focused button would take Space's release as a click
    queueKey(Kind.KeyUp, event, symbol);
  }

  // ---- The pointer, in the stage's pixels; the program maps it through the
  // letterbox. Mouse events rather than pointer events: each button's press
  // and release comes as its own event even while another is held.
  let lastPoint = [0, 0];
  function stagePoint(event) {
    const box = stage.getBoundingClientRect();
    lastPoint = [Math.floor(event.clientX - box.left), Math.floor(event.clientY - box.top)];
    return lastPoint;
  }
  // A button released over another window never comes here: on the loss of
  // the focus every button is up, where the pointer was last seen.
  function releaseButtons() {
    if (running) for (const bit of [1, 2]) queue([Kind.ButtonUp, bit, ...lastPoint]);
  }
  const buttonBit = (event) => (event.button === 0 ? 1 : event.button === 2 ? 2 : 0);

  function onMouseMove(event) {
    if (running) queue([Kind.PointerMove, ...stagePoint(event), 0]);
  }
  function onMouseButton(kind, event) {
    const bit = buttonBit(event);
    if (!running || bit === 0) return;
    event.preventDefault();
    if (kind === "ButtonDown") focusPicture();
    queue([Kind[kind], bit, ...stagePoint(event)]);
  }

  // ---- The pixels' shape: 4:3 as the original's screen showed the frame,
  // or square; the browser remembers the choice.
  const pixelsChoice = document.getElementById("pixels");
  const PixelsKey = "tervok-pixels";
  function rememberedPixels() {
    try {
      return localStorage.getItem(PixelsKey) === "square" ? "square" : "screen";
    } catch (error) {
      return "screen"; // storage refused (a private window's rules): the default
    }
  }
  pixelsChoice.value = rememberedPixels();
  function onPixelsChosen() {
    try {
      localStorage.setItem(PixelsKey, pixelsChoice.value);
    } catch (error) {
      print("The browser did not keep the pixels' setting: " + error.message + "\n");
    }
    if (running) sendStageSize();
  }

  function sendStageSize() {
    const shape = pixelsChoice.value === "square" ? Kind.SquarePixels : 0;
    queue([Kind.StageSize, stage.clientWidth, stage.clientHeight, shape]);
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }

  // ---- The console line under the canvas: what tervok prints.
  function print(text) {
    consoleLine.textContent += text;
    consoleLine.scrollTop = consoleLine.scrollHeight;
    console.log(text.replace(/\n$/, ""));
  }

  // What the tools beside the canvas follow (page.follow): a save's outcome,
  // a run's end.
  const followers = [];
  function notify(kind, detail) {
    followers.forEach((follow) => follow({kind, ...detail}));
  }

  // The file's name as the program prints it (escaped), for the page's own lines.
  let shownName = "";

  // ---- Runs: each file the user gives starts the program anew on it. A run
  // still going is asked to close, as a window is: where its skin has unsaved
  // paint it asks on the canvas whether to save first.
  // The tools, where loaded, take every file as the user's model file and may give
  // the bytes at the run's start (prepare) and take its saves (save).
  function start(name, bytes, handle, hooks) {
    if (!hooks && tools) hooks = tools.adopt(name, bytes, handle);
    pending = {name, bytes, handle, ...hooks};
    if (running) {
      // Unsaved paint makes the close ask on the picture: its answer is a
      // key the picture must have, wherever the choice came from.
      if (unsaved) focusPicture();
      queue([Kind.Close, 0, 0, 0]);
      keyWaiters.splice(0).forEach((wake) => wake());
    } else if (program) {
      runPending();
    }
  }

  function runPending() {
    current = pending;
    pending = null;
    shownName = "";
    running = true;
    passesBeforeRun = passes;
    unsaved = false;
    events = [];
    held.clear();
    consoleLine.textContent = "";
    ended.style.display = "none";
    largeOffered = false;
    openLarge.hidden = true;
    stage.classList.add("running");
    // A choice in the panel keeps the focus (its keys stay its own); a click
    // on Open or on a button of the picture hands it to the picture.
    if (!(document.activeElement instanceof HTMLSelectElement)) focusPicture();
    const run = current;
    Promise.resolve(run.prepare ? run.prepare() : run.bytes).then((bytes) => {
      run.bytes = bytes;
      return program.ccall("tervok_run", "number", ["string", "number"],
                           [run.name, run.large ? 1 : 0], {async: true});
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
    notify("ended", {status});
    endedText.textContent = status === 0 ? "tervok has ended." :
      "tervok could not open " + shownName + ".";
    openLarge.hidden = status === 0 || !largeOffered;
    ended.style.display = "flex";
  }

  // The same file, the painter started again as with --large.
  function reopenLarge() {
    if (!current || running) return;
    pending = {...current, large: true};
    runPending();
  }

  async function openWithPicker() {
    if (!window.showOpenFilePicker) {
      fileInput.click();
      return;
    }
    const handle = await pickFile("MDL models", {"application/octet-stream": [".mdl"]});
    if (handle) await openSaying(handle.name, async () => open(await handle.getFile(), handle));
  }

  // One file from the browser's picker, as a handle; null where the user
  // cancelled or the browser could not offer one (which it says).
  async function pickFile(description, accept) {
    try {
      return (await window.showOpenFilePicker({types: [{description, accept}]}))[0];
    } catch (error) {
      if (error.name !== "AbortError") { // AbortError: the user cancelled
        print("The browser could not offer a file to open: " + error.message + "\n");
      }
      return null;
    }
  }

  // An opening that failed in the browser (the file unreadable, gone since
  // it was chosen) says so under the picture; the run goes on.
  async function openSaying(name, opening) {
    try {
      await opening();
    } catch (error) {
      print("The page could not open " + name + ": " + (error.message || error) + "\n");
    }
  }

  async function onFileChosen() {
    const file = fileInput.files[0];
    fileInput.value = "";
    if (file) await openSaying(file.name, () => open(file, null));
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
    await openSaying(file.name, async () => {
      const handle = await handlePromise;
      await open(file, handle && handle.kind === "file" ? handle : null);
    });
  }

  // ---- Saving: written back where the browser lets us (a file opened with
  // the picker or dropped from the desktop in Chromium; the browser writes a
  // new file and puts it in place of the old one when closed), else offered
  // as a download under the file's own name. Gives "" when done, else why not.
  // The tools, where loaded, judge a file first (a model far too large is
  // refused before it is read) and take its saves.
  async function open(file, handle) {
    if (handle) known.set(handle, stampOf(file));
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
    } catch (error) {
      if (error.name === "NotFoundError") {
        return "the browser could not write " + handle.name +
          ": it is no longer where it was opened (removed, or its folder moved)";
      }
      return "the browser could not write " + handle.name + ": " + error.message;
    }
    // The next save compares the file with what this one wrote.
    try {
      known.set(handle, stampOf(await handle.getFile()));
    } catch (error) {
      known.delete(handle);
    }
    return "";
  }

  // ---- The file as a save finds it where the user keeps it, told as the
  // program's rule for a save names it (machine/files.h, ModelNow); that
  // rule, not the page, decides what the save then writes. A file is known
  // unchanged by its modification time and size as last read or written.
  const stampOf = (file) => ({lastModified: file.lastModified, size: file.size});

  async function fileNow(handle, capacity) {
    if (!handle || !handle.getFile) return {state: "Unknown"};
    try {
      const file = await handle.getFile();
      const was = known.get(handle);
      if (was && was.lastModified === file.lastModified && was.size === file.size) {
        return {state: "AsKnown"};
      }
      if (file.size > capacity) return {state: "TooLarge", size: file.size};
      return {state: "Read", bytes: new Uint8Array(await file.arrayBuffer())};
    } catch (error) {
      return {state: error.name === "NotFoundError" ? "Gone" : "Unknown"};
    }
  }

  // ---- The followed picture: a file handle from the browser's picker,
  // looked at twice a second while the page is shown; each change the page
  // sees (its time or size, or the file gone or back) is a new version, and
  // an event wakes the program, whose next pass takes the picture as the
  // window takes a followed file. The rule for taking it is the program's.
  const followButton = document.getElementById("follow");
  async function chooseFollowed() {
    const handle = await pickFile("PNG images", {"image/png": [".png"]});
    if (handle) follow(handle);
  }

  function follow(handle) {
    followed = {handle, name: handle.name, stamp: null, bytes: null, version: 0};
    followButton.textContent = "Following " + handle.name;
    return lookAtFollowed();
  }

  let looking = false;
  async function lookAtFollowed() {
    if (!followed || looking || document.hidden) return;
    looking = true;
    const watched = followed;
    try {
      let stamp = "gone", bytes = null;
      try {
        const file = await watched.handle.getFile();
        stamp = file.lastModified + " " + file.size;
        if (stamp !== watched.stamp) bytes = new Uint8Array(await file.arrayBuffer());
      } catch (error) {
        // Gone, or not to be read now: told as gone.
      }
      if (stamp !== watched.stamp && watched === followed) {
        Object.assign(watched, {stamp, bytes, version: watched.version + 1});
        if (running && Kind) queue([Kind.Followed, 0, 0, 0]);
      }
    } finally {
      looking = false;
    }
  }

  // ---- What the program calls (platform/web/page_calls.cpp).
  const api = {
    // A run begins: its title, and how it numbers the events the page queues.
    beginRun(title, kinds) {
      Kind = kinds;
      document.title = title;
      sendStageSize();
    },
    setTitle(title) {
      document.title = title;
    },
    print,
    nextKey: () => new Promise((wake) => keyWaiters.push(wake)),
    nextEvent: () => (events.length ? null : new Promise((wake) => eventWaiters.push(wake))),
    fileNamed: (name) => (current && name === current.name ? current.bytes : null),
    writeFile,
    // The run's own file; a run on a copy of it (the tools') tells its own.
    fileNow(capacity) {
      if (!current) return {state: "Unknown"};
      if (current.fileNow) return current.fileNow(capacity);
      return fileNow(current.handle, capacity);
    },
    offerLarge() {
      largeOffered = true;
    },
    showName(shown) {
      shownName = shown;
    },
    showCanvas(shown) {
      canvas.style.display = shown ? "block" : "none";
    },
    // The program's image lies in its memory, which never moves: the canvas
    // takes the changed rectangles straight from there.
    present(buffer, pixels, heap32, at, count) {
      ++passes;
      if (count === 0) return;
      if (!image || image.data.buffer !== buffer || image.data.byteOffset !== pixels) {
        image = new ImageData(new Uint8ClampedArray(buffer, pixels, 320 * 200 * 4), 320, 200);
      }
      for (let end = at + 4 * count; at < end; at += 4) {
        const left = heap32[at], top = heap32[at + 1];
        context.putImageData(image, 0, 0, left, top, heap32[at + 2] - left, heap32[at + 3] - top);
      }
      if (testing && testHooks.firstFrameMs === undefined) {
        testHooks.firstFrameMs = performance.now();
      }
    },
    placeCanvas(x, y, width, height) {
      Object.assign(canvas.style, {left: x + "px", top: y + "px", width: width + "px",
        height: height + "px"});
    },
    toggleFullscreen,
    showUnsaved(value) {
      unsaved = value;
    },
    showSaveOutcome(saved, reason, note) {
      notify("outcome", {saved, reason, note});
    },
    followedVersion: () => (followed ? followed.version : 0),
    followedPicture: () => ({name: followed ? followed.name : "", bytes: followed && followed.bytes}),
    // Most passes find no event: they make nothing new.
    takeEvents(heap32, at, capacity) {
      const count = Math.min(capacity, events.length);
      if (count === 0) return 0;
      for (let i = 0; i < count; ++i) heap32.set(events[i], at + i * 4);
      events.splice(0, count);
      return count;
    },
  };

  // ---- Wiring.
  window.addEventListener("keydown", onKeyDown);
  window.addEventListener("keyup", onKeyUp);
  window.addEventListener("mousemove", onMouseMove);
  stage.addEventListener("mousedown", (event) => onMouseButton("ButtonDown", event));
  window.addEventListener("mouseup", (event) => onMouseButton("ButtonUp", event));
  window.addEventListener("blur", releaseButtons);
  stage.addEventListener("contextmenu", (event) => event.preventDefault());
  new ResizeObserver(() => running && sendStageSize()).observe(stage);
  document.querySelectorAll("button.open").forEach((b) => b.addEventListener("click",
    openWithPicker));
  openLarge.addEventListener("click", reopenLarge);
  fileInput.addEventListener("change", onFileChosen);
  document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);
  if (window.showOpenFilePicker) {
    followButton.addEventListener("click", chooseFollowed);
    setInterval(lookAtFollowed, 500);
  } else {
    followButton.textContent = "This browser cannot follow a file";
    followButton.title = "Following a PNG needs a browser whose file picker gives the page the " +
      "file itself (File System Access), as Chromium's does";
    followButton.disabled = true;
  }
  // A button clicked with the pointer gives the focus back to the picture, as
  // the keys are the painter's; one pressed from the keyboard keeps it.
  document.querySelectorAll("button").forEach((b) => b.addEventListener("click",
    (event) => event.detail > 0 && focusPicture()));
  pixelsChoice.addEventListener("change", onPixelsChosen);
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

  // The program and the bundled sample load side by side; the sample opens
  // at once, unless the user was quicker.
  // The program itself could not be loaded (a page opened from a file rather
  // than a web server, or a browser without WebAssembly).
  const cannotStart = (what) => print("tervok could not start: " + what + "\n");
  createTervok({
    tervokPage: api,
    // The code compiled already (programCode), made an instance.
    instantiateWasm(imports, receive) {
      programCode.then((code) => WebAssembly.instantiate(code, imports))
        .then((instance) => receive(instance), (error) => cannotStart(String(error)));
      return {};
    },
    onAbort: cannotStart,
  }).then((instance) => {
    program = instance;
    if (pending) runPending();
  });

  Object.assign(page, {
    follow: (follower) => followers.push(follower),
    print,
    start,
    open,
    deliver,
    download,
    fileNow,
    isUnsaved: () => running && unsaved,
    // The tools take the file of the run under way too.
    useTools(given) {
      tools = given;
      const run = pending || current;
      if (run && !run.save) Object.assign(run, tools.adopt(run.name, run.bytes, run.handle));
    },
  });
  fetch("sample.mdl").then((response) => {
    if (!response.ok) throw new Error(response.status + " " + response.statusText);
    return response.arrayBuffer();
  }).then((buffer) => {
    if (!current && !pending) start("sample.mdl", new Uint8Array(buffer), null);
  }).catch((error) => print("The bundled sample could not be loaded: " + error.message + "\n"));

  if (testing) {
    // What the page's tests look at: the key a key event is to the program,
    // whether a run is under way, how many frames all runs and this one
    // presented, when the first came; and a file started as dropping it
    // would, or opened as the picker gives it.
    // (Their getters kept as getters: each look reads the count now.)
    Object.defineProperties(testHooks, Object.getOwnPropertyDescriptors({
      start,
      // A handle as the picker gives one, followed as "Follow a PNG…" follows it.
      follow,
      open,
      isRunning: () => running,
      get framesPresented() {
        return passes;
      },
      get framesOfRun() {
        return passes - passesBeforeRun;
      },
      usageOf: (event) => program._tervok_key_usage(usageByCode.get(event.code) || 0,
        symbolOf(event)),
    }));
  }
}
