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
                    maxStrokes: _vantrel_web_backlog(5)};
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
        w.announce('vantrel:ended', {exitCode: exitCode});
    }
};

mergeInto(LibraryManager.library, LibraryVantrelWeb);
