#pragma once
// Every component of the window with a place on the screen: its name, kind,
// parent, place and text, as the window definition gives them.

#include <QRect>

// Texts that are deployment values are checked only for being there.
inline const char *const Deployed = "\x01";

struct Component {
    const char *name;
    const char *kind;
    const char *parent;
    QRect place;
    const char *text;
};

inline const Component Components[] = {
    {"Image1", "QLabel", "TForm1", {0, 0, 665, 130}, ""},
    {"PageControl1", "QTabWidget", "TForm1", {0, 130, 665, 473}, ""},
    {"GroupBox1", "QGroupBox", "TabSheet1", {0, 0, 657, 444}, ""},
    {"searchkeyword", "QLineEdit", "GroupBox1", {8, 18, 217, 21}, ""},
    {"ComboBox1", "QComboBox", "GroupBox1", {227, 17, 60, 21}, "精确|模糊"},
    {"Button_Search", "QPushButton", "GroupBox1", {292, 16, 75, 25}, "搜索"},
    {"Button_Refresh", "QPushButton", "GroupBox1", {372, 16, 75, 25}, "刷新"},
    {"Button_Copy", "QPushButton", "GroupBox1", {452, 16, 75, 25}, "复制"},
    {"DBGrid1", "DBGrid", "GroupBox1", {4, 48, 174, 393}, ""},
    {"WebBrowser1", "PicturePane", "GroupBox1", {184, 47, 470, 289}, ""},
    {"Memo_Info", "QPlainTextEdit", "GroupBox1", {184, 342, 470, 99}, ""},
    {"GroupBox3", "QGroupBox", "TabSheet3", {0, 0, 657, 444}, ""},
    {"Button1", "QPushButton", "GroupBox3", {16, 24, 145, 25}, Deployed},
    {"Button2", "QPushButton", "GroupBox3", {16, 55, 145, 25}, Deployed},
    {"Button3", "QPushButton", "GroupBox3", {16, 86, 145, 25}, Deployed},
    {"Button4", "QPushButton", "GroupBox3", {16, 117, 145, 25}, Deployed},
    {"Button5", "QPushButton", "GroupBox3", {16, 148, 145, 25}, Deployed},
    {"Button6", "QPushButton", "GroupBox3", {16, 179, 145, 25}, Deployed},
    {"Button10", "QPushButton", "GroupBox3", {16, 210, 145, 25}, Deployed},
    {"Button7", "QPushButton", "GroupBox3", {184, 24, 145, 25}, Deployed},
    {"Button8", "QPushButton", "GroupBox3", {184, 55, 145, 25}, Deployed},
    {"Button9", "QPushButton", "GroupBox3", {184, 86, 145, 25}, Deployed},
    {"GroupBox2", "QGroupBox", "TabSheet2", {0, 0, 657, 444}, ""},
    {"Label1", "QLabel", "GroupBox2", {40, 56, 143, 13}, "软件名称：Orvessa"},
    {"Label2", "QLabel", "GroupBox2", {40, 80, 65, 13}, "软件版本："},
    {"Edit_SoftVer", "QLineEdit", "GroupBox2", {106, 76, 121, 21}, "1.2.20130120"},
    {"Label3", "QLabel", "GroupBox2", {40, 104, 130, 13}, "官方网站：Kelmora"},
    {"Label4", "QLabel", "GroupBox2", {40, 128, 170, 13}, Deployed},
    {"Memo1", "QPlainTextEdit", "GroupBox2", {40, 200, 569, 185}, ""},
    {"Button_Web", "QPushButton", "TForm1", {392, 606, 75, 25}, "在线版本"},
    {"Button_Updata", "QPushButton", "TForm1", {488, 606, 75, 25}, "软件升级"},
    {"Button_Close", "QPushButton", "TForm1", {584, 606, 75, 25}, "退出"},
    {"Label15", "QLabel", "TForm1", {32, 615, 74, 13}, Deployed},
    {"StatusBar1", "StatusBar", "TForm1", {0, 633, 665, 23}, ""},
};
