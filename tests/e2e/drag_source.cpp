// A window that starts a drag, for the end-to-end tests of dropping on the
// program: a press of the mouse button in it starts the drag, which the
// pointer then carries (xdotool) to where it is dropped.
//   drag_source files FILE...   the files, as a file manager offers them
//   drag_source picture FILE    a picture's bytes as image/png and a web
//                               link, as a web browser offers an image
// Prints "dropped" or "refused" when the drag ends, and goes on running
// until it is ended: the target reads the data after the drop, from here.
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

QMimeData* offered(int argc, char** argv)
{
    auto* data = new QMimeData;
    if (std::strcmp(argv[1], "files") == 0) {
        QList<QUrl> urls;
        for (int i = 2; i < argc; ++i)
            urls << QUrl::fromLocalFile(QFileInfo(QFile::decodeName(argv[i])).absoluteFilePath());
        data->setUrls(urls);
    } else {
        QFile file(QFile::decodeName(argv[2]));
        if (!file.open(QIODevice::ReadOnly))
            return data;
        data->setData(QStringLiteral("image/png"), file.readAll());
        data->setUrls({QUrl(QStringLiteral("https://example.org/picture.png"))});
    }
    return data;
}

class DragSource : public QWidget {
public:
    DragSource(int argc, char** argv) : argc_(argc), argv_(argv)
    {
        setWindowTitle(QStringLiteral("Drag source"));
        resize(120, 120);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        drag->setMimeData(offered(argc_, argv_));
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::puts(done == Qt::IgnoreAction ? "refused" : "dropped");
        std::fflush(stdout);
    }

private:
    int argc_;
    char** argv_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3 || (std::strcmp(argv[1], "files") != 0 && std::strcmp(argv[1], "picture") != 0)) {
        std::fputs("usage: drag_source files FILE... | drag_source picture FILE\n", stderr);
        return 2;
    }
    DragSource source(argc, argv);
    source.move(1100, 40);
    source.show();
    return QApplication::exec();
}
