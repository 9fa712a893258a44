// Identifiers shared by the program's code and its resource script: the
// controls of the two dialogs, the commands, the tooltip strings and the icon.
// Plain #defines, so that the resource compiler reads them too.
#pragma once

// The templates.
#define MAIN_DIALOG_TEMPLATE "MAINDLG"
#define ABOUT_DIALOG_TEMPLATE "ABOUTDLG"

// The program icon, shown by the window and by the About box.
#define IDI_PROGRAM 13

// Controls of the main dialog.
#define IDC_DECODE_BUTTON 2011
#define IDC_ENCODE_BUTTON 2012
#define IDC_ENCODED_BOX 2013
#define IDC_PLAIN_BOX 2014
#define IDC_AUTO_CHECK 2015
#define IDC_SJIS_RADIO 2016
#define IDC_EUC_RADIO 2017
#define IDC_UTF8_RADIO 2018
#define IDC_UTF16_RADIO 2019

// Toolbar commands: five toggles, then six push buttons.
#define IDM_TOP 1001
#define IDM_SPACE 1002
#define IDM_EX1 1003
#define IDM_EX2 1004
#define IDM_UPPER 1005
#define IDM_COPY 1006
#define IDM_PASTE 1007
#define IDM_CLEAR 1008
#define IDM_WEB 1009
#define IDM_ABOUT 1010
#define IDM_EXIT 1011

// Sent by the drop target once dropped text is in the encoded box.
#define IDM_DROP 1021

// The tooltip text of toolbar command n is string n + 100.
#define IDS_TOOLTIP_OFFSET 100
#define IDS_TIP_TOP 1101
#define IDS_TIP_SPACE 1102
#define IDS_TIP_EX1 1103
#define IDS_TIP_EX2 1104
#define IDS_TIP_UPPER 1105
#define IDS_TIP_COPY 1106
#define IDS_TIP_PASTE 1107
#define IDS_TIP_CLEAR 1108
#define IDS_TIP_WEB 1109
#define IDS_TIP_ABOUT 1110
#define IDS_TIP_EXIT 1111

// Controls of the About box.
#define IDC_ABOUT_NAME 2
#define IDC_ABOUT_VERSION 3
#define IDC_ABOUT_COPYRIGHT 4
#define IDC_ABOUT_LINK 5
