// A fixture for the translation check: a class without Q_OBJECT calling
// tr(), which lupdate cannot place in a context. The check must fail here.
#include <QWidget>

class Unmarked : public QWidget {
public:
    Unmarked() { setWindowTitle(tr("Never translated")); }
};
