// host_sdl_settings.h: what the desktop window remembers between runs (its whole factor and its
// place), kept in the user's configuration folder as a few lines of text. Between the desktop
// host and the file system; the parsing and formatting are plain functions for tests.
#pragma once

#include <string>

namespace vantrel::sdl {

struct WindowSettings {
    int scale = 0; // 0: none remembered
    bool placed = false;
    int x = 0; // the window's place on the desktop, when `placed`
    int y = 0;
};

// The settings file: $XDG_CONFIG_HOME/vantrel/window.conf, or ~/.config/vantrel/window.conf when
// that is unset or not an absolute path; empty when there is no home either.
std::string SettingsPath();

// Reads the file's text; false, with the reason, for anything but this program's own format.
bool ParseSettings(const std::string& text, WindowSettings& settings, std::string& reason);
std::string FormatSettings(const WindowSettings& settings);

// A missing file gives no settings and says nothing; a broken or foreign one (or one too large
// to be ours, or one that cannot be read) is ignored with one line told (Notice). `mayReplace`
// tells whether saving may put a file in its place: not over one that was not ours to read, which
// stays as it is.
WindowSettings LoadSettings(const std::string& path, bool& mayReplace);
// Writes a temporary file beside it and renames it over the old one, so a reader sees the old
// settings or the new, never a part. False, with one line told (Notice), when that fails.
bool SaveSettings(const std::string& path, const WindowSettings& settings);

} // namespace vantrel::sdl
