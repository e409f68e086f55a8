'use strict';
// A child process of the game, in a Web Worker of its own: the page sends one message,
// { program, args, files, dirs }; this worker loads the program (the game's module, from
// the page's own build folder, so the service worker's copy serves it), puts the files
// and folders into the module's file system, calls main with the arguments and answers
// with { code, stdout, stderr } once main has returned. Nothing is drawn here: the game
// runs a headless run to its end in one go. The page terminates the worker afterwards.
self.onmessage = (event) => {
  self.onmessage = null;
  const { program, args, files, dirs } = event.data;
  const stdout = [];
  const stderr = [];
  let answered = false;
  const answer = (code) => {
    if (answered) return;
    answered = true;
    self.postMessage({ code, stdout: stdout.join(''), stderr: stderr.join('') });
  };
  const parent = (path) => path.slice(0, Math.max(0, path.lastIndexOf('/'))) || '/';

  self.Module = {
    thisProgram: program,
    // The module's .wasm and .data sit beside its script.
    locateFile: (name) => new URL(name, program).href,
    print: (line) => stdout.push(line + '\n'),
    printErr: (line) => stderr.push(line + '\n'),
    onRuntimeInitialized() {
      const { FS, callMain } = self.Module;
      let code;
      try {
        for (const dir of dirs) FS.mkdirTree(dir);
        for (const file of files) {
          FS.mkdirTree(parent(file.path));
          FS.writeFile(file.path, file.data);
        }
        code = callMain(args);
      } catch (e) {
        stderr.push(`the game stopped: ${e}\n`);
        code = 134;  // as a process that aborted
      }
      answer(typeof code === 'number' ? code : 1);
    },
    onAbort(what) {
      stderr.push(`the game stopped: ${what}\n`);
      answer(134);
    },
  };
  try {
    importScripts(program);
  } catch (e) {
    stderr.push(`cannot load ${program}: ${e.message || e}\n`);
    answer(127);  // as a program that could not be found
  }
};
