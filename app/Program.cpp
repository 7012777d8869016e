#include "app/Program.h"

#include "storage/DataFolder.h"
#include "ui/AboutUnit.h"
#include "ui/ArrowUnit.h"

Program::Program(const MainSetup &setup)
    : Form1(std::make_unique<TForm1>(setup)),
      Form2(new TForm2(Form1.get())),
      Form3(new TForm3(*Form1))
{
    Form1->Form2 = Form2;
    Form1->Form3 = Form3;
}

// The main window's destruction runs the close sequence while the dialogs still exist.
Program::~Program() = default;

MainSetup installedSetup()
{
    MainSetup setup;
    setup.dataFolder = defaultDataFolder();
    setup.ports.dataFolder = setup.dataFolder;
    return setup;
}
