/* resource_ids.h: the number of every resource and command, shared by the game code and the
   resource script (vantrel.rc, which the build preprocesses as C). Plain #defines only, so both
   a C++ compiler and a resource compiler read it. */
#ifndef VANTREL_RESOURCE_IDS_H
#define VANTREL_RESOURCE_IDS_H

/* Strings: the window title, the window class name, the menu bar button's text. */
#define TITLE_STRING 1
#define CLASS_STRING 3
#define TOOLS_STRING 104

/* The program's icon, the tile strip picture, the Tools menu and the menu bar that drops it
   down (a menu and an RCDATA of the same number), the About box and the accelerators. */
#define ICON_RESOURCE 101
#define TILE_STRIP_RESOURCE 105
#define MENU_BAR_RESOURCE 102
#define ABOUT_DIALOG 103
#define ACCELERATOR_TABLE 3

/* Commands: the menu bar's button, the Tools menu's items. Ctrl+Q sends IDOK, which the
   command handler treats as Exit; the script has no system headers, so it is given here. */
#define CMD_TOOLS 40001
#define CMD_ABOUT 40003
#define CMD_EXIT 40004
#define CMD_RESET 40005
#ifdef RC_INVOKED
#define IDOK 1
#endif

#endif
