// Loaded before a program built for node (node -r): writes the inode of
// every file or folder the program syncs, one a line, to the file that
// TERVOK_FSYNC_LOG names, so that a test sees which files a save synced.
'use strict';
const fs = require('fs');
const sync = fs.fsyncSync;
fs.fsyncSync = function(fd) {
  fs.appendFileSync(process.env.TERVOK_FSYNC_LOG, fs.fstatSync(fd).ino + '\n');
  return sync.call(fs, fd);
};
