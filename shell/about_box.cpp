// about_box.cpp: the About box's handler: full screen with a Done button, ended by IDOK alone.
// Calls the shell's dialog services.
#include <windows.h>
#include <aygshell.h>

#include "shell/commands.h"

#define ABOUT_DIALOG_FLAGS (SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN)

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    SHINITDLGINFO info;

    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        info.dwMask = SHIDIM_FLAGS;
        info.hDlg = dialog;
        info.dwFlags = ABOUT_DIALOG_FLAGS;
        SHInitDialog(&info);
        return 1;
    case WM_COMMAND:
        // The Done button sends IDOK; any other command leaves the box up.
        if (LOWORD(wParam) == IDOK) {
            EndDialog(dialog, IDOK);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}
