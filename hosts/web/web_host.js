// web_host.js: the page side of the browser host (web_host.cpp): the screen canvas, the
// page's pointer and key events (and its going away, as a close) forwarded to the window
// system's input queue as they come, the Asyncify wait, the page's seed and the end of the
// game. The browser's callbacks here only hand
// the input over (the queue, with its bound and its whole strokes, is the window system's); the
// program runs when its own sleeps end, never inside a callback. Linked with --js-library; talks
// to the page through DOM events ("vantrel:firstpicture", "vantrel:ended") and nothing else.

var LibraryVantrelWeb = {
    $VantrelWeb__deps: ['$safeSetTimeout', 'vantrel_web_input', 'vantrel_web_backlog'],
    $VantrelWeb: {
        width: 0,
        height: 0,
        canvas: null,
        context: null,
        image: null,
        waiting: null, // while the program waits for input: {wakeUp, timer, done, scheduled}
        idle: false,   // the program has taken all its input and waits for more, without limit
        pen: null,     // the pointer of the stroke in progress
        ended: false,
        firstPictureMs: -1,
        ring: null,      // the focus ring's overlay, once made, and the cell it is on
        ringCell: null,
        pads: {},        // the game controllers seen, by index: what each holds down
        padsConnected: false,
        padTimer: null,
        presents: 0,
        lastPresentMs: -1,
        refreshMs: 1000 / 60, // the display's refresh period, as its animation frames come
        lastRefresh: -1,

        // Input is [kind, x, y, key, ctrl, shift, alt]; kinds as in web_host.cpp.
        PEN_DOWN: 1,
        PEN_MOVE: 2,
        PEN_UP: 3,
        KEY_DOWN: 4,
        KEY_UP: 5,
        CLOSE: 6,

        // Hands the input to the window system, which queues it (the program sleeps while a
        // callback runs, and taking input touches nothing it holds), then wakes the program in a
        // task of its own, not inside this callback.
        push: function(record) {
            if (VantrelWeb.ended) {
                return;
            }
            _vantrel_web_input(record[0], record[1], record[2], record[3], record[4], record[5],
                               record[6]);
            var waiting = VantrelWeb.waiting;
            if (waiting !== null && !waiting.scheduled) {
                waiting.scheduled = true;
                safeSetTimeout(function() { VantrelWeb.resume(waiting); }, 0);
            }
        },

        resume: function(waiting) {
            if (waiting.done) {
                return;
            }
            waiting.done = true;
            if (waiting.timer !== null) {
                clearTimeout(waiting.timer);
            }
            if (VantrelWeb.waiting === waiting) {
                VantrelWeb.waiting = null;
            }
            VantrelWeb.idle = false;
            waiting.wakeUp();
        },

        // The event's place on the screen, whatever the canvas's scale; the stylus cannot leave
        // the screen, so a stroke dragged past its edge stays on the edge.
        toScreen: function(event) {
            var box = VantrelWeb.canvas.getBoundingClientRect();
            var x = Math.floor((event.clientX - box.left) * VantrelWeb.width / box.width);
            var y = Math.floor((event.clientY - box.top) * VantrelWeb.height / box.height);
            return {
                x: Math.min(Math.max(x, 0), VantrelWeb.width - 1),
                y: Math.min(Math.max(y, 0), VantrelWeb.height - 1)
            };
        },

        penRecord: function(kind, event) {
            var p = VantrelWeb.toScreen(event);
            return [kind, p.x, p.y, 0, 0, 0, 0];
        },

        onPointerDown: function(event) {
            if (VantrelWeb.ended || VantrelWeb.pen !== null || !event.isPrimary) {
                return;
            }
            if (event.pointerType === 'mouse' && event.button !== 0) {
                return;
            }
            VantrelWeb.pen = event.pointerId;
            try {
                VantrelWeb.canvas.setPointerCapture(event.pointerId);
            } catch (e) {
                // A pointer that is already gone still gets its release below.
            }
            event.preventDefault();
            VantrelWeb.push(VantrelWeb.penRecord(VantrelWeb.PEN_DOWN, event));
        },

        onPointerMove: function(event) {
            if (VantrelWeb.pen === event.pointerId) {
                VantrelWeb.push(VantrelWeb.penRecord(VantrelWeb.PEN_MOVE, event));
            }
        },

        onPointerUp: function(event) {
            if (VantrelWeb.pen === event.pointerId) {
                VantrelWeb.pen = null;
                VantrelWeb.push(VantrelWeb.penRecord(VantrelWeb.PEN_UP, event));
            }
        },

        // The platform's virtual-key code for a key, or 0 for keys the game has no use for.
        keyCode: function(event) {
            var code = event.code || '';
            var m = /^Key([A-Z])$/.exec(code) || /^Digit([0-9])$/.exec(code);
            if (m !== null) {
                return m[1].charCodeAt(0);
            }
            var named = {
                Backspace: 8, Tab: 9, Enter: 13, NumpadEnter: 13, Escape: 27, Space: 32,
                ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, F10: 121
            };
            return named[code] || 0;
        },

        onKey: function(down, event) {
            if (VantrelWeb.ended) {
                return;
            }
            var key = VantrelWeb.keyCode(event);
            if (key === 0) {
                return;
            }
            // Only the game's two accelerators (select all, quit) and its menu key are kept from
            // the browser; every other key still does what the browser does with it.
            if ((event.ctrlKey && !event.altKey && !event.metaKey && (key === 65 || key === 81)) ||
                key === 121) {
                event.preventDefault();
            }
            VantrelWeb.push([down ? VantrelWeb.KEY_DOWN : VantrelWeb.KEY_UP, 0, 0, key,
                             event.ctrlKey ? 1 : 0, event.shiftKey ? 1 : 0,
                             event.altKey ? 1 : 0]);
        },

        // The focus ring of the board's keys: an overlay the size of the canvas (the screen's
        // 240 x 322 pixels, whatever its scale), so the ring is two screen pixels wide, in dashes
        // two long, white beside black, as the desktop draws it. The canvas is never drawn on.
        showRing: function(shown, left, top) {
            var w = VantrelWeb;
            if (w.ring === null) {
                if (!shown) {
                    return;
                }
                // Outer and inner band, each white and black dashes in turn, out of step.
                var band = function(at, side, colour, offset) {
                    return '<rect x="' + at + '" y="' + at + '" width="' + side + '" height="' +
                           side + '" stroke="' + colour + '" stroke-dashoffset="' + offset + '"/>';
                };
                var holder = document.createElement('div');
                holder.innerHTML = '<svg id="focus-ring" viewBox="0 0 ' + w.width + ' ' +
                    w.height + '" preserveAspectRatio="none" aria-hidden="true" style="position:' +
                    'fixed;pointer-events:none;shape-rendering:crispEdges"><g fill="none" ' +
                    'stroke-width="1" stroke-dasharray="2 2">' + band(0.5, 29, '#fff', 0) +
                    band(0.5, 29, '#000', 2) + band(1.5, 27, '#fff', 2) +
                    band(1.5, 27, '#000', 0) + '</g></svg>';
                var svg = holder.firstChild;
                document.body.appendChild(svg);
                w.ring = svg;
                window.addEventListener('resize', w.placeRing);
                if (window.visualViewport) {
                    window.visualViewport.addEventListener('resize', w.placeRing);
                }
            }
            w.ringCell = shown ? {x: left, y: top} : null;
            w.ring.firstChild.setAttribute('transform', 'translate(' + left + ' ' + top + ')');
            w.placeRing();
        },

        // Over the canvas wherever the page has fitted it (read after its own resize handler).
        placeRing: function() {
            var w = VantrelWeb;
            if (w.ring !== null) {
                var box = w.canvas.getBoundingClientRect();
                var s = w.ring.style;
                s.left = box.left + 'px';
                s.top = box.top + 'px';
                s.width = box.width + 'px';
                s.height = box.height + 'px';
                s.display = w.ringCell === null || w.ended ? 'none' : 'block';
            }
        },

        // The game controllers through the Gamepad API, as keys: the d-pad and the left stick
        // are the arrows, A (button 0) Return, B (1) Escape, Start (9) F10, and a shoulder button
        // held (4, 5) makes the arrows Shift's. The API has no events for buttons, so it is read
        // on every frame the page draws and every wait of the program; while the program waits
        // idle with a controller connected, ten times a second, and never with none.
        pollPads: function() {
            var w = VantrelWeb;
            var list = (!w.ended && navigator.getGamepads && navigator.getGamepads()) || [];
            var seen = {};
            for (var i = 0; i < list.length; ++i) {
                var pad = list[i];
                if (pad && pad.connected) {
                    seen[pad.index] = 1;
                    var state = w.pads[pad.index] || (w.pads[pad.index] = {held: {}, x: 0, y: 0});
                    var on = function(b) {
                        return b < pad.buttons.length && pad.buttons[b].pressed;
                    };
                    // A stick's way: past half way it presses, under a quarter it lets go.
                    var lean = function(v, was) {
                        return v <= -0.5 ? -1 : v >= 0.5 ? 1 : Math.abs(v) < 0.25 ? 0 : was;
                    };
                    state.x = lean(pad.axes[0] || 0, state.x);
                    state.y = lean(pad.axes[1] || 0, state.y);
                    w.padKeys(state, {13: on(0), 27: on(1), 121: on(9),
                                      38: on(12) || state.y < 0, 40: on(13) || state.y > 0,
                                      37: on(14) || state.x < 0, 39: on(15) || state.x > 0},
                              on(4) || on(5));
                }
            }
            for (var index in w.pads) {
                if (!seen[index]) {
                    w.padKeys(w.pads[index], {}, false); // unplugged: it lets go of all
                    delete w.pads[index];
                }
            }
        },

        // Presses and lets go of the keys whose state changed, as the page's keys would.
        padKeys: function(state, want, shift) {
            for (var key in state.held) {
                want[key] = want[key] || false;
            }
            for (key in want) {
                if (!!state.held[key] !== want[key]) {
                    state.held[key] = want[key];
                    if (!want[key]) {
                        delete state.held[key];
                    }
                    VantrelWeb.push([want[key] ? VantrelWeb.KEY_DOWN : VantrelWeb.KEY_UP, 0, 0,
                                     Number(key), 0, shift ? 1 : 0, 0]);
                }
            }
        },

        // The idle reading: only while the program waits for input with a controller there and
        // the page visible; any wake of the program ends it (its waits read the pads themselves).
        idlePads: function() {
            var w = VantrelWeb;
            clearTimeout(w.padTimer);
            if (w.idle && w.padsConnected && !w.ended && !document.hidden) {
                w.padTimer = setTimeout(function() {
                    w.pollPads();
                    w.idlePads();
                }, 100);
            }
        },

        // The page going away closes the game as the system's close does, ahead of any input
        // still queued; a page the browser keeps to show again (persisted) goes on as it was.
        onPageHide: function(event) {
            if (!event.persisted) {
                VantrelWeb.push([VantrelWeb.CLOSE, 0, 0, 0, 0, 0, 0]);
            }
        },

        announce: function(name, detail) {
            window.dispatchEvent(new CustomEvent(name, {detail: detail}));
        }
    },

    vantrel_web_open__deps: ['$VantrelWeb'],
    vantrel_web_open: function(width, height) {
        var w = VantrelWeb;
        var canvas = document.getElementById('screen');
        if (canvas === null || typeof canvas.getContext !== 'function') {
            return 0;
        }
        var context = canvas.getContext('2d', {alpha: false});
        if (context === null) {
            return 0;
        }
        w.width = width;
        w.height = height;
        canvas.width = width;
        canvas.height = height;
        w.canvas = canvas;
        w.context = context;
        w.image = context.createImageData(width, height);
        canvas.addEventListener('pointerdown', w.onPointerDown);
        canvas.addEventListener('pointermove', w.onPointerMove);
        canvas.addEventListener('pointerup', w.onPointerUp);
        canvas.addEventListener('pointercancel', w.onPointerUp);
        canvas.addEventListener('lostpointercapture', w.onPointerUp);
        // A long press on a touch screen is a held stylus here, not the page's menu.
        canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
        window.addEventListener('keydown', function(event) { w.onKey(true, event); });
        window.addEventListener('keyup', function(event) { w.onKey(false, event); });
        var padsChanged = function() {
            var list = navigator.getGamepads ? (navigator.getGamepads() || []) : [];
            w.padsConnected = Array.prototype.some.call(list, function(p) {
                return p && p.connected;
            });
            w.pollPads();
            w.idlePads();
        };
        window.addEventListener('gamepadconnected', padsChanged);
        window.addEventListener('gamepaddisconnected', padsChanged);
        document.addEventListener('visibilitychange', function() { w.idlePads(); });
        window.addEventListener('pagehide', w.onPageHide);
        // For tests and tools: whether the program has caught up with its input.
        Module['vantrelStatus'] = function() {
            // unreleased: queued presses with no release queued after them (at most the press of
            // a pen still down).
            var unreleased = _vantrel_web_backlog(1) +
                             (_vantrel_web_backlog(2) !== 0 && w.pen === null ? 1 : 0);
            return {idle: w.idle, queued: _vantrel_web_backlog(0), ended: w.ended,
                    presents: w.presents, lastPresentMs: w.lastPresentMs, unreleased: unreleased,
                    maxQueued: _vantrel_web_backlog(3), strokes: _vantrel_web_backlog(4),
                    maxStrokes: _vantrel_web_backlog(5), ring: w.ringCell};
        };
        return 1;
    },

    vantrel_web_wait__deps: ['$VantrelWeb', '$Asyncify', '$safeSetTimeout'],
    vantrel_web_wait: function(ms) {
        return Asyncify.handleSleep(function(wakeUp) {
            var waiting = {wakeUp: wakeUp, timer: null, done: false, scheduled: false};
            VantrelWeb.waiting = waiting;
            VantrelWeb.idle = ms < 0;
            if (ms >= 0) {
                waiting.timer = safeSetTimeout(function() { VantrelWeb.resume(waiting); }, ms);
            }
            if (VantrelWeb.padsConnected) {
                VantrelWeb.pollPads();
                VantrelWeb.idlePads();
            }
        });
    },

    // Frames are held to the display's refreshes: the wait ends in the animation frame that is
    // less than half a refresh before the frame is due, so the frame presented next is shown at
    // that refresh. A page the browser does not show gets no animation frames: a timer a little
    // after the frame is due ends the wait then.
    vantrel_web_wait_frame__deps: ['$VantrelWeb', '$Asyncify', '$safeSetTimeout'],
    vantrel_web_wait_frame: function(ms) {
        return Asyncify.handleSleep(function(wakeUp) {
            var w = VantrelWeb;
            var waiting = {wakeUp: wakeUp, timer: null, done: false, scheduled: false};
            w.waiting = waiting;
            w.idle = false;
            var due = performance.now() + ms;
            var refresh = function(now) {
                if (waiting.done) {
                    return;
                }
                var step = now - w.lastRefresh;
                if (w.lastRefresh >= 0 && step >= 4 && step <= 40) {
                    w.refreshMs += (step - w.refreshMs) / 8;
                }
                w.lastRefresh = now;
                if (now + w.refreshMs / 2 >= due) {
                    w.resume(waiting);
                } else {
                    requestAnimationFrame(refresh);
                }
            };
            requestAnimationFrame(refresh);
            waiting.timer = safeSetTimeout(function() { w.resume(waiting); },
                                           Math.max(ms, 0) + 100);
        });
    },

    vantrel_web_present__deps: ['$VantrelWeb'],
    vantrel_web_present: function(rgba, left, top, right, bottom) {
        var w = VantrelWeb;
        if (w.context === null) {
            return;
        }
        ++w.presents;
        if (w.padsConnected) {
            w.pollPads(); // read on the frames drawn anyway, unchanged ones too
        }
        if (right <= left || bottom <= top) {
            return; // a frame that changed nothing
        }
        var stride = w.width * 4;
        w.image.data.set(HEAPU8.subarray(rgba + top * stride, rgba + bottom * stride),
                         top * stride);
        w.context.putImageData(w.image, 0, 0, left, top, right - left, bottom - top);
        w.lastPresentMs = performance.now();
        if (w.firstPictureMs < 0) {
            w.firstPictureMs = performance.now();
            w.announce('vantrel:firstpicture', {ms: w.firstPictureMs});
        }
    },

    vantrel_web_ring__deps: ['$VantrelWeb'],
    vantrel_web_ring: function(shown, left, top) {
        VantrelWeb.showRing(shown !== 0, left, top);
    },

    vantrel_web_set_title: function(text) {
        var title = UTF8ToString(text);
        if (title.length > 0) {
            document.title = title;
        }
    },

    // The window's icon becomes the tab's only when the page names none of its own.
    vantrel_web_set_icon: function(width, height, rgba) {
        var given = document.querySelector('link[rel="icon"]');
        if (given !== null && given.getAttribute('href') &&
            !given.getAttribute('href').startsWith('data:')) {
            return;
        }
        var canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        var context = canvas.getContext('2d');
        if (context === null) {
            return;
        }
        var image = context.createImageData(width, height);
        image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
        context.putImageData(image, 0, 0);
        var link = given;
        if (link === null) {
            link = document.createElement('link');
            link.rel = 'icon';
            document.head.appendChild(link);
        }
        link.href = canvas.toDataURL('image/png');
    },

    vantrel_web_seed: function(out) {
        var text = new URLSearchParams(window.location.search).get('seed');
        if (text === null) {
            return 0;
        }
        if (!/^[0-9]{1,10}$/.test(text) || Number(text) > 4294967295) {
            console.error('vantrel: ignoring seed=' + JSON.stringify(text) +
                          ': expected a whole number from 0 to 4294967295');
            return -1;
        }
        HEAPU32[out >> 2] = Number(text);
        return 1;
    },

    vantrel_web_ended__deps: ['$VantrelWeb'],
    vantrel_web_ended: function(exitCode) {
        var w = VantrelWeb;
        w.ended = true;
        w.pen = null;
        w.placeRing();
        w.idlePads();
        w.announce('vantrel:ended', {exitCode: exitCode});
    }
};

mergeInto(LibraryManager.library, LibraryVantrelWeb);
