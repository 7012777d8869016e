#pragma once

#include "ui/MainUnit.h"

#include <memory>

class TForm2;
class TForm3;

// The three windows in the order the program body creates them.
struct Program
{
    explicit Program(const MainSetup &setup);
    ~Program();

    std::unique_ptr<TForm1> Form1;
    TForm2 *Form2;
    TForm3 *Form3;
};

// Where the program's data and ports are on this machine.
MainSetup installedSetup();
