// mime-type-of <output> <file>...: writes one line "<file>\t<type>" per file
// into the output file, each type as the shared MIME database of the
// environment's XDG data folders names it (by name and by content).
#include <QCoreApplication>
#include <QFile>
#include <QMimeDatabase>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 3)
        return 2;
    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream lines(&output);
    const QMimeDatabase types;
    for (int i = 2; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        lines << file << '\t' << types.mimeTypeForFile(file).name() << '\n';
    }
    return 0;
}
