#pragma once
// Brisvane's start, on whatever window system is installed.

// In one guarded block: the current folder becomes the program's folder,
// the application object starts, the main window is created and the message
// loop runs until it closes. An exception that reaches the block is shown by
// the application object (any other than the class library's with an empty
// message). Always 0.
int WinMain();

// WinMain, then the forms are freed while the window system that shows them
// still exists.
int RunProgram();
