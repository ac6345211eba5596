// The page's tools beside the canvas: the skin and frame the painter shows,
// skins out and in as PNG, the skin map and the model's facts. Every rule is
// tervok-skin's own C++ (tools_main.cpp, built as tervok-tools.wasm); this
// file only moves files between the page and that program's memory file
// system and shows what it says.
import createTervokTools from "./tervok-tools.js";
import {page} from "./page.js";

{
  const $ = (id) => document.getElementById(id);
  const skinChoice = $("skin-choice"), frameChoice = $("frame-choice");
  const scaleChoice = $("map-scale"), noFullbright = $("no-fullbright");
  const outcome = $("outcome"), info = $("info"), modelNote = $("model-note");
  const imageInput = $("image-file");
  // The tools that need the skins found; Info tells why they are not.
  const skinTools = document.querySelectorAll("#tools button.skin-tool");

  let tools = null;      // the tools' program, once loaded
  let lines = null;      // what a call prints: {out: [], err: []}
  let model = null;      // {name, bytes, handle}: the file as the user keeps it
  // The file itself: skin 1 on its first frame as it is ("").
  const PlainView = {skin: "1", frame: ""};
  let view = {...PlainView}; // the skin and frame chosen

  const Work = "/work", PaintFolder = "/paint";
  const NowName = PaintFolder + "/now.mdl"; // the user's model file as a save finds it

  // ---- Calls into the tools' program: its arguments as strings, what it
  // printed, and its status.
  // A call the WebAssembly aborts (out of memory) frees what it was given
  // all the same and fails with the line why, as a refusal.
  function call(name, args, extra = []) {
    const said = {out: [], err: []};
    lines = said;
    const strings = args.map((a) => tools.allocateUTF8(a));
    const argv = tools._malloc(4 * Math.max(1, strings.length));
    strings.forEach((s, i) => tools.HEAP32.set([s], (argv >> 2) + i));
    const extras = extra.map((a) => tools.allocateUTF8(a));
    let status;
    try {
      status = tools["_" + name](strings.length, argv, ...extras);
    } catch (error) {
      status = -1;
      said.err.push("The page's tools failed: " + (error.message || error));
    } finally {
      [...strings, ...extras, argv].forEach((p) => tools._free(p));
      lines = null;
    }
    return {status, out: said.out.join("\n"), err: said.err.join("\n")};
  }

  // A call whose standard output is a value the C++ builds (one JSON
  // object): that value, with its status and error; {} where it failed
  // before it had one.
  function callForValue(name, args, extra = []) {
    const done = call(name, args, extra);
    return {...done, value: done.out ? JSON.parse(done.out) : {}};
  }

  function putFile(name, bytes) {
    tools.FS.writeFile(name, bytes);
  }
  function takeFile(name) {
    return tools.FS.readFile(name);
  }
  function removeFile(name) {
    try {
      tools.FS.unlink(name);
    } catch (error) {
      // not there: nothing to remove
    }
  }

  // The user's model file into the memory file system under its own name, so that
  // every message names it as the user knows it.
  function putModelFile() {
    putFile(Work + "/" + model.name, model.bytes);
  }

  // The user's model file as it is now where the user keeps it, put beside the one
  // the tool reads, for the tool to take in its place after its read and
  // judge by its own rule: where another program wrote to it or removed it,
  // what the call is given (`nowName`), and the bytes the tool then finds.
  async function putModelFileNow() {
    const now = await page.fileNow(model.handle, Infinity);
    removeFile(NowName);
    if (now.bytes) putFile(NowName, now.bytes);
    putModelFile();
    const gone = now.state === "Gone";
    return {nowName: now.bytes || gone ? NowName : "",
      found: gone ? null : now.bytes || model.bytes};
  }

  const baseName = () => model.name.replace(/\.mdl$/i, "");
  const paintArgs = (target) => ["tervok-skin", "paint", model.name, target.skin,
    ...(target.frame ? ["--frame", target.frame] : [])];
  const copyName = () => PaintFolder + "/" + model.name;
  const isPlain = (target) => target.skin === "1" && target.frame === "";

  function say(text, failed) {
    outcome.textContent = text.replace(/\n+$/, "");
    outcome.classList.toggle("failed", !!failed);
  }

  // ---- The painter's file: the user's model file itself on skin 1 and its first
  // frame, else the copy tervok-skin paint makes (skin K first, frame F
  // first), or the one line why the painter cannot paint that.
  function paintCopy(target) {
    putModelFile();
    const made = call("tervok_paint_copy", paintArgs(target), [copyName()]);
    if (made.status !== 0) return {refusal: made.err || made.out};
    return {copy: takeFile(copyName()), note: made.out};
  }

  // What the painter saved goes back into the user's model file (through the tool's
  // write-back where it shows a copy), then where the user keeps the file.
  // The write-back is given that file as it is there now, where another
  // program may have written to it, and decides by its own rule what to
  // write; a painted model it keeps beside instead is offered as a download.
  async function save(bytes, target) {
    let kept = bytes;
    let report = "";
    if (!isPlain(target)) {
      const now = await putModelFileNow();
      tools.FS.writeFile(copyName(), bytes);
      const back = callForValue("tervok_paint_back", paintArgs(target),
        [copyName(), now.nowName]);
      if (back.value.kept) {
        const name = back.value.kept;
        page.download(name.split("/").pop(), takeFile(Work + "/" + name),
          "application/octet-stream");
        removeFile(Work + "/" + name);
      }
      if (back.status !== 0) {
        say(back.err, true);
        return back.err.replace(/\n$/, "");
      }
      report = back.value.report;
      kept = takeFile(Work + "/" + model.name);
    }
    const problem = await page.deliver(model.name, kept, model.handle);
    if (problem) return problem;
    model.bytes = kept;
    say(report || "Saved " + model.name);
    return "";
  }

  // Starts the painter anew on the chosen skin and frame (after a save
  // question where its paint is unsaved); `before` runs first, once the
  // painter has closed. The copy is made then, after any save of the run
  // before, so that it holds what the user kept; where the painter cannot
  // paint the choice it shows skin 1 on the first frame.
  function restart(before) {
    let target = PlainView;
    page.start(model.name, null, model.handle, {
      prepare: async () => {
        if (before) await before();
        target = {...view};
        if (isPlain(target)) return model.bytes;
        const made = paintCopy(target);
        if (made.copy) return made.copy;
        target = PlainView;
        return model.bytes;
      },
      save: (bytes) => save(bytes, target),
      // The painter's file is the user's model file itself only on the plain view;
      // a copy is the page's own, which no other program writes.
      fileNow: (capacity) => (isPlain(target) ? page.fileNow(model.handle, capacity) :
        {state: "Unknown"}),
    });
  }

  // A file refused before anything is asked or closed: said on the panel and
  // the console; the painter runs on with its paint, the panel keeps its model.
  function refuse(line) {
    const text = line.replace(/\n+$/, "");
    say(text, true);
    page.print(text + "\n");
  }

  // ---- A model opened: judged by its size before a byte of it is read, then
  // whole by the painter's own checks; only a file the painter or the tools
  // can take leads on to the painter's close (and its save question).
  async function open(file, handle) {
    const sized = call("tervok_size_refusal", [file.name, String(file.size)]);
    if (sized.status !== 0) {
      refuse(sized.err);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const judged = withFile(Work + "/" + file.name, bytes,
      () => call("tervok_model_refusal", [file.name]));
    if (judged.status !== 0) {
      refuse(judged.err);
      return;
    }
    page.start(file.name, bytes, handle);
  }

  // `judge` run with `bytes` put under `name`; the user's model file, which
  // may have that name, is put back after.
  function withFile(name, bytes, judge) {
    putFile(name, bytes);
    try {
      return judge();
    } finally {
      removeFile(name);
      if (model) putModelFile();
    }
  }

  // Every file the painter is started on becomes the user's model file: the one
  // opened, dropped, or the bundled sample.
  function adopt(name, bytes, handle) {
    model = {name, bytes, handle};
    $("tools").dataset.model = name;
    view = {...PlainView};
    say("");
    info.textContent = "";
    info.hidden = true;
    fillChoices();
    return {save: (saved) => save(saved, PlainView)};
  }

  function option(value, label) {
    const o = document.createElement("option");
    o.value = value;
    o.textContent = label;
    return o;
  }

  // The skins and frames the tool finds, and whether the painter opens it.
  function fillChoices() {
    putModelFile();
    const found = callForValue("tervok_choices", [model.name]);
    const failed = found.status !== 0;
    const {skins = [], frames = [], refused = ""} = failed ? {} : found.value;
    skinChoice.replaceChildren(...skins.map((s) => option(s.value, s.label)));
    frameChoice.replaceChildren(option("", "first"), ...frames.map((f) => option(f.value, f.label)));
    modelNote.textContent = failed ? found.err : refused;
    skinTools.forEach((b) => (b.disabled = failed));
    skinChoice.disabled = frameChoice.disabled = failed;
    skinChoice.value = view.skin;
    frameChoice.value = view.frame;
  }

  // A skin or frame chosen: the tools work on it, and the painter restarts
  // on it where tervok-skin paint would open it, else the panel says why
  // not and the painter keeps what it shows.
  function choose() {
    view = {skin: skinChoice.value, frame: frameChoice.value};
    if (!isPlain(view)) {
      const made = paintCopy(view);
      if (made.refusal) {
        say(made.refusal, true);
        return;
      }
      say(made.note || "");
    } else {
      say("");
    }
    restart();
  }

  // ---- Downloads of what the tool writes, under the name its report gives.
  function writeOut(args, outName) {
    putModelFile();
    removeFile(Work + "/" + outName);
    const done = call("tervok_tool", args);
    if (done.status !== 0) {
      say(done.err, true);
      return;
    }
    page.download(outName, takeFile(Work + "/" + outName), "image/png");
    say([done.out, done.err].filter((t) => t).join("\n"));
  }

  function exportSkin() {
    const out = baseName() + "-skin" + view.skin + ".png";
    writeOut(["tervok-skin", "export", model.name, out, view.skin], out);
  }

  function skinMap() {
    const scale = scaleChoice.value;
    const out = baseName() + "-map" + view.skin + "-x" + scale + ".png";
    writeOut(["tervok-skin", "mesh", model.name, out, view.skin, "--scale", scale], out);
  }

  function showInfo() {
    putModelFile();
    const done = call("tervok_tool", ["tervok-skin", "info", model.name]);
    info.hidden = false;
    info.textContent = [done.out, done.err].filter((t) => t).join("\n").replace(/\n+$/, "");
  }

  function sameBytes(a, b) {
    return a.length === b.length && a.every((byte, i) => byte === b[i]);
  }

  function fileIfAny(name) {
    try {
      return takeFile(name);
    } catch (error) {
      return null;
    }
  }

  // An image into the chosen skin, as tervok-skin import puts it and saves
  // the model; the painter then shows the result. Where the painter holds
  // unsaved paint it is closed first (asking, as a window close does), so
  // that the import takes the skin as the user kept it. The import is given
  // the file as it is now where the user keeps it and decides by its own
  // rule what to write, as it does on a desktop: another program's change
  // meanwhile kept, or, where it changed the skin or the layout, nothing
  // written and the line why.
  async function importImage() {
    const file = imageInput.files[0];
    imageInput.value = "";
    if (!file) return;
    try {
      await importFile(file);
    } catch (error) {
      refuse("The page could not import " + file.name + ": " + (error.message || error));
    }
  }

  async function importFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const imageName = file.name === model.name ? "image-" + file.name : file.name;
    const importArgs = () => ["tervok-skin", "import", model.name, imageName, view.skin,
      ...(noFullbright.checked ? ["--no-fullbright"] : [])];
    // Judged whole before the painter is asked to close: a bad image costs no paint.
    putModelFile();
    const judged = withFile(Work + "/" + imageName, bytes,
      () => call("tervok_import_refusal", importArgs()));
    if (judged.status !== 0) {
      refuse(judged.err);
      return;
    }
    const importIt = async () => {
      const now = await putModelFileNow();
      putFile(Work + "/" + imageName, bytes);
      const done = callForValue("tervok_import", importArgs(), [now.nowName]);
      const report = done.value.report || "";
      removeFile(Work + "/" + imageName);
      if (done.status !== 0) {
        // Refused because another program changed the file meanwhile: the
        // page takes the file as it is now, so that the next import works on
        // what is there (nothing is unsaved here: the import runs on a fresh
        // painter).
        if (now.found && done.value.changedOnDisk) {
          model.bytes = now.found;
          say(done.err.replace(/\n*$/, "\n") + "The painter now shows " + model.name +
            " as the other program left it: import again to put the image into it.", true);
          return true;
        }
        say(done.err, true);
        return false;
      }
      // An import that changes nothing leaves the file as it found it.
      const imported = fileIfAny(Work + "/" + model.name);
      if (!imported || (now.found && sameBytes(imported, now.found))) {
        say(report);
        return false;
      }
      const problem = await page.deliver(model.name, imported, model.handle);
      if (problem) {
        say(report + "\nbut not kept: " + problem, true);
        return false;
      }
      model.bytes = imported;
      say(report);
      return true;
    };
    if (page.isUnsaved()) {
      restart(importIt);
    } else if (await importIt()) {
      restart();
    }
  }

  // ---- Wiring, once the tools' program is loaded.
  skinChoice.addEventListener("change", choose);
  frameChoice.addEventListener("change", choose);
  $("export-skin").addEventListener("click", exportSkin);
  $("skin-map").addEventListener("click", skinMap);
  $("show-info").addEventListener("click", showInfo);
  $("import-skin").addEventListener("click", () => imageInput.click());
  imageInput.addEventListener("change", importImage);
  // A save that failed says why here too (the title is hidden in fullscreen),
  // in the program's own line on it where it gives one; one that worked has
  // said what it wrote already, and the program's line on what it kept with
  // it follows, as on the console.
  page.follow(({kind, saved, reason, note}) => {
    if (kind !== "outcome") return;
    const line = note.trim();
    if (!saved) say("Save failed" + (line || reason ? ": " + (line || reason) : ""), true);
    else if (line) say(outcome.textContent + "\n" + note);
  });

  createTervokTools({
    print: (text) => lines && lines.out.push(text),
    printErr: (text) => lines && lines.err.push(text),
  }).then((program) => {
    tools = program;
    tools.FS.mkdir(Work);
    tools.FS.mkdir(PaintFolder);
    tools.FS.chdir(Work);
    page.useTools({open, adopt});
  }, (error) => page.print("The page's tools could not start: " + error + "\n"));
}
