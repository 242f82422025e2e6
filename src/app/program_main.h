#pragma once

// The program entry: decides whether this process is the program, signs the
// user in and runs the main window until it closes.
int program_main(int argc, char** argv);
