// Draws the program's icon into an icon theme's folders, for the package: a PNG at each
// size given and the scalable SVG, all from the shapes the windows paint; or into the Windows
// icon file the Windows program's resources hold.
#include "controls/Pictures.h"
#include "tools/icons/IcoFile.h"
#include "tools/icons/SvgPicture.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstring>

using namespace dravo;

namespace {

bool makeFolderOf(const QString &path)
{
    // mkpath also succeeds when the folder is already there.
    return QDir().mkpath(QFileInfo(path).path());
}

bool writeSvg(const QString &path)
{
    const QByteArray svg = svgDocument(programIconShapes(), programIconUnits);
    QFile file(path);
    // The order matters: the folder must exist before the file can be opened in it. A short write
    // counts as a failure too.
    return makeFolderOf(path) && file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size();
}

bool writePng(const QString &path, int size)
{
    return makeFolderOf(path) && programIconImage(size).save(path, "PNG");
}

// Returns the exit code of the program: 2 for a size out of range, 1 when the file cannot be
// written. All sizes are checked before the file is opened, so a wrong one leaves an existing file
// as it was.
int writeIco(const QString &path, char *sizeArguments[], int count)
{
    QList<QImage> images;
    for (int i = 0; i < count; ++i) {
        // Text that is not a number gives 0 and is refused by the same test.
        const int size = QByteArray(sizeArguments[i]).toInt();
        if (size <= 0 || size > 256) {
            std::fprintf(stderr, "a Windows icon is 1 to 256 px, not %s\n", sizeArguments[i]);
            return 2;
        }
        images << programIconImage(size);
    }
    const QByteArray ico = icoFile(images);
    QFile file(path);
    if (!makeFolderOf(path) || !file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The numbered %1$s lets both usage lines take the one argument, argv[0].
    const char *usage = "usage: %1$s THEME-FOLDER ICON-NAME [SIZE...]\n"
                        "       %1$s --ico FILE SIZE...\n"
                        "Draws the program's icon as PNG files of the sizes given and as SVG into an icon theme,\n"
                        "or as a Windows icon file holding the sizes given.\n";
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf(usage, argv[0]);
        return 0;
    }
    // The sizes begin at the fourth argument: "--ico app.ico 16 32" has an argc of 5 and passes on
    // 2 sizes.
    if (argc > 3 && std::strcmp(argv[1], "--ico") == 0)
        return writeIco(QString::fromLocal8Bit(argv[2]), argv + 3, argc - 3);
    if (argc < 3) {
        std::fprintf(stderr, usage, argv[0]);
        return 2;
    }
    const QDir theme(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    // Without sizes the loop does nothing and just the SVG is written. A failure ends the run at
    // once, and PNGs already written stay.
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        // The first arg() fills both %1, so size 48 and the name "press" give
        // 48x48/apps/press.png.
        const QString path = theme.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(name));
        if (size <= 0 || !writePng(path, size)) {
            std::fprintf(stderr, "cannot write the %s px icon %s\n", argv[i], qPrintable(path));
            return 1;
        }
    }
    const QString svgPath = theme.filePath(QStringLiteral("scalable/apps/%1.svg").arg(name));
    if (!writeSvg(svgPath)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svgPath));
        return 1;
    }
    return 0;
}
