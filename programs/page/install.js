// The page as an installed app: its files kept for use offline by the
// service worker, .mdl files opened from the desktop (Chromium's File
// Handling), and a word when a new version of the site has been taken.
import {page} from "./page.js";

{
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    const hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.register("service-worker.js").catch((error) =>
      console.warn("tervok works online only here: " + error.message));
    // A worker taking over a page another one served: a new site is kept.
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (!hadWorker) return;
      const note = document.getElementById("new-version");
      if (note) note.hidden = false;
    });
  }
  // Files the installed page was opened with, each as "Open…" would give it.
  if ("launchQueue" in window) {
    window.launchQueue.setConsumer(async (params) => {
      const handle = params.files && params.files[0];
      if (handle) page.open(await handle.getFile(), handle);
    });
  }
}
