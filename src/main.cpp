/*
 * Hands the command line to the game application and returns its result as the exit code.
 */
#include "game/GameApp.h"

int main(int argc, char** argv) { return carom::GameApp::Main(argc, argv); }
