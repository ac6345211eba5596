// Programs built for node on the machine's own files (NODERAWFS): Emscripten's
// fsync does nothing for such a file, so a save would never reach the disk
// before its rename. Here it asks node to sync the file (or folder) itself,
// and gives the failure as the system's fsync would.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    if (stream.nfd === undefined) {
      return 0; // a file in memory: nothing lies behind it
    }
    try {
      require('fs').fsyncSync(stream.nfd);
      return 0;
    } catch (e) {
      return {{{ cDefine('EIO') }}};
    }
  },
});
