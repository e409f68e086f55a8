// The page's side of ChildProcess in a browser (linked with --js-library): each child is
// a Web Worker running Module.childWorker, the page's script that loads the program (the
// game's own module) and calls its main with the arguments, headless. The worker sends
// back one message, { code, stdout, stderr }, when main has returned; until then the
// child runs. The page names the program (Module.thisProgram, the module's own script)
// and the worker script; without the latter there are no children.
mergeInto(LibraryManager.library, {
  $TetherChildren: {
    next: 1,
    all: {},
    ended: function (child, code, stdout, stderr) {
      if (child.code >= 0) return;
      var encoder = new TextEncoder();
      child.code = code;
      child.output = { 1: encoder.encode(stdout), 2: encoder.encode(stderr) };
      if (child.worker) child.worker.terminate();
      child.worker = null;
    },
  },

  tether_child_supported: function () {
    return typeof Worker !== 'undefined' && Module['childWorker'] ? 1 : 0;
  },

  // The length of the program's own address; copied into `into` when it has room.
  tether_child_self_path: function (into, size) {
    var path = Module['thisProgram'] ? String(Module['thisProgram']) : '';
    if (into && size > 0) stringToUTF8(path, into, size);
    return lengthBytesUTF8(path);
  },

  tether_child_begin__deps: ['$TetherChildren'],
  tether_child_begin: function (program) {
    if (typeof Worker === 'undefined' || !Module['childWorker']) return 0;
    var id = TetherChildren.next++;
    TetherChildren.all[id] = { program: UTF8ToString(program), args: [], files: [], dirs: [], worker: null, code: -1 };
    return id;
  },

  tether_child_arg__deps: ['$TetherChildren'],
  tether_child_arg: function (id, arg) {
    TetherChildren.all[id].args.push(UTF8ToString(arg));
  },

  tether_child_file__deps: ['$TetherChildren'],
  tether_child_file: function (id, path, data, size) {
    TetherChildren.all[id].files.push({ path: UTF8ToString(path), data: HEAPU8.slice(data, data + size) });
  },

  tether_child_dir__deps: ['$TetherChildren'],
  tether_child_dir: function (id, path) {
    TetherChildren.all[id].dirs.push(UTF8ToString(path));
  },

  tether_child_launch__deps: ['$TetherChildren'],
  tether_child_launch: function (id) {
    var child = TetherChildren.all[id];
    var base = typeof location !== 'undefined' ? location.href : undefined;
    try {
      child.worker = new Worker(new URL(Module['childWorker'], base).href);
    } catch (e) {
      return 0;
    }
    child.worker.onmessage = function (event) {
      var m = event.data || {};
      TetherChildren.ended(child, typeof m.code === 'number' ? m.code : 1, String(m.stdout || ''), String(m.stderr || ''));
    };
    // The worker's own script could not run: like a program that could not be found.
    child.worker.onerror = function (event) {
      event.preventDefault();
      TetherChildren.ended(child, 127, '', 'the worker stopped: ' + (event.message || 'its script did not load') + '\n');
    };
    var program;
    try {
      program = new URL(child.program, base).href;
    } catch (e) {
      program = child.program;
    }
    child.worker.postMessage({ program: program, args: child.args, files: child.files, dirs: child.dirs });
    child.files = null;
    return 1;
  },

  // The exit code once the worker's message arrived; -1 while it runs.
  tether_child_poll__deps: ['$TetherChildren'],
  tether_child_poll: function (id) {
    var child = TetherChildren.all[id];
    return child ? child.code : 1;
  },

  tether_child_output_size__deps: ['$TetherChildren'],
  tether_child_output_size: function (id, stream) {
    var child = TetherChildren.all[id];
    return child && child.output ? child.output[stream].length : 0;
  },

  tether_child_output_copy__deps: ['$TetherChildren'],
  tether_child_output_copy: function (id, stream, into) {
    var child = TetherChildren.all[id];
    if (child && child.output) HEAPU8.set(child.output[stream], into);
  },

  // Forgets the child, terminating its worker if it still runs.
  tether_child_end__deps: ['$TetherChildren'],
  tether_child_end: function (id) {
    var child = TetherChildren.all[id];
    if (!child) return;
    if (child.worker) child.worker.terminate();
    delete TetherChildren.all[id];
  },
});
