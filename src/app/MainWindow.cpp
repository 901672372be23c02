#include "MainWindow.h"
TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent) {}
void TfrmMain::FormCreate() { show(); }
