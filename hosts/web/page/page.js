// page.js: the page around the game, put inside index.html by the build (make_page.cmake).
// Starts compiling the program's WebAssembly, fits the screen to the visible room at a whole
// factor of device pixels, shows the note when the game ends, and registers the offline worker
// (sw.js). The game itself is vantrel.js; it talks to this file through DOM events only, and
// takes its compiled module from here (Module.instantiateWasm).
(function() {
  // The module is compiled as its bytes arrive (the preload in index.html has asked for them),
  // while vantrel.js is still on its way; vantrel.js only instantiates it. A server that does
  // not send it as application/wasm gets it compiled once it has all come.
  var compiled = null;
  if (typeof WebAssembly === 'object') {
    var wasm = function() { return fetch('vantrel.wasm', {credentials: 'same-origin'}); };
    compiled = (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(wasm())
                                             : Promise.reject(new Error('no streaming')))
      .catch(function() {
        return wasm().then(function(response) {
          if (!response.ok) {
            throw new Error('vantrel.wasm: ' + response.status);
          }
          return response.arrayBuffer();
        }).then(function(bytes) { return WebAssembly.compile(bytes); });
      });
  }

  var W = 240, H = 322;
  var canvas = document.getElementById('screen');
  var room = document.getElementById('room');
  var header = document.querySelector('header');
  var note = document.getElementById('ended');

  // The room is a fixed box inset by the safe areas: neither it nor the fixed canvas takes part
  // in the page's flow, so what is measured never depends on where the canvas stood before.
  function measureRoom() {
    var r = room.getBoundingClientRect();
    var left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    var view = window.visualViewport;
    if (view) {
      right = Math.min(right, view.offsetLeft + view.width);
      bottom = Math.min(bottom, view.offsetTop + view.height);
    }
    if (getComputedStyle(header).display !== 'none') {
      top = Math.max(top, header.getBoundingClientRect().bottom);
    }
    return {left: left, top: top, width: Math.max(0, right - left),
            height: Math.max(0, bottom - top)};
  }

  // Every screen pixel covers a whole number of device pixels, and the canvas starts on a
  // device pixel, so the picture stays sharp at any pixel ratio.
  function fit() {
    var dpr = window.devicePixelRatio || 1;
    var r = measureRoom();
    var roomLeft = Math.ceil(r.left * dpr);
    var roomTop = Math.ceil(r.top * dpr);
    var roomW = Math.floor((r.left + r.width) * dpr) - roomLeft;
    var roomH = Math.floor((r.top + r.height) * dpr) - roomTop;
    var factor = Math.max(1, Math.floor(Math.min(roomW / W, roomH / H)));
    var left = onLayoutGrid(roomLeft + Math.max(0, Math.floor((roomW - W * factor) / 2)), dpr);
    var down = onLayoutGrid(roomTop + Math.max(0, Math.floor((roomH - H * factor) / 2)), dpr);
    canvas.style.width = (W * factor / dpr) + 'px';
    canvas.style.height = (H * factor / dpr) + 'px';
    canvas.style.left = (left / dpr) + 'px';
    canvas.style.top = (down / dpr) + 'px';
    document.documentElement.dataset.factor = String(factor);
    watchRatio(dpr);
  }

  // Layout places boxes on a grid of 1/64 CSS pixel: the nearest device pixel at or before
  // `devicePixels` that is also on that grid, so the offset survives layout exactly.
  function onLayoutGrid(devicePixels, dpr) {
    for (var p = devicePixels; p > devicePixels - 64 && p >= 0; --p) {
      var units = p * 64 / dpr;
      if (Math.abs(units - Math.round(units)) < 1e-6) {
        return p;
      }
    }
    return devicePixels;
  }

  // A change of pixel ratio (zoom, a move to another screen) fires no resize everywhere.
  var ratioQuery = null;
  function watchRatio(dpr) {
    if (ratioQuery !== null) {
      ratioQuery.removeEventListener('change', fit);
    }
    if (window.matchMedia) {
      ratioQuery = window.matchMedia('(resolution: ' + dpr + 'dppx)');
      ratioQuery.addEventListener('change', fit);
    }
  }

  function showNote(text) {
    document.getElementById('ended-text').textContent = text;
    document.documentElement.dataset.state = 'ended';
    note.hidden = false;
    document.getElementById('again').focus();
  }

  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', fit);
  }
  fit();

  // The whole page is the game: a long press opens no menu anywhere on it.
  document.addEventListener('contextmenu', function(event) { event.preventDefault(); });

  document.documentElement.dataset.state = 'loading';
  window.addEventListener('vantrel:firstpicture', function(event) {
    document.documentElement.dataset.state = 'running';
    window.vantrelFirstPictureMs = event.detail.ms;
    console.info('vantrel: first picture ' + event.detail.ms.toFixed(1) + ' ms after navigation');
  });
  window.addEventListener('vantrel:ended', function() {
    showNote('The game has ended.');
  });
  document.getElementById('again').addEventListener('click', function() {
    window.location.reload();
  });

  window.Module = {
    onAbort: function() {
      showNote('The game stopped because of an error.');
    },
    // Emscripten's hook: instantiate the module compiled above with the program's imports.
    instantiateWasm: function(imports, receiveInstance) {
      compiled.then(function(module) {
        return WebAssembly.instantiate(module, imports).then(function(instance) {
          receiveInstance(instance, module);
        });
      }).catch(function(error) {
        console.error('vantrel: ' + error);
        showNote('The game could not be loaded.');
      });
      return {}; // the exports come through receiveInstance
    }
  };
  if (typeof WebAssembly !== 'object') {
    showNote('This browser cannot run the game (it has no WebAssembly).');
  }

  // The offline worker. A new build's worker takes over as soon as it is installed; a game in
  // progress keeps the files it started with and the next start gets the new ones. Only a
  // page still loading when that happens starts again, so its program and its WebAssembly
  // come from the same build.
  if ('serviceWorker' in navigator) {
    var hadWorker = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', function() {
      if (hadWorker && document.documentElement.dataset.state === 'loading') {
        window.location.reload();
      }
      hadWorker = true;
    });
    window.addEventListener('load', function() {
      navigator.serviceWorker.getRegistration().then(function(registration) {
        if (!registration) {
          return navigator.serviceWorker.register('sw.js');
        }
        // Every later start asks for a new build, whatever the browser's own schedule; offline
        // the question fails and the stored build plays.
        if (registration.active && !registration.installing && !registration.waiting) {
          registration.update().catch(function() {});
        }
        return registration;
      }).catch(function(error) {
        console.warn('vantrel: no offline play: ' + error);
      });
    });
  }
})();
