/*
 * Tests that dropping URLs or text onto the main window's path entries sets the bound field to the
 * folder of the first item that exists, and leaves the field alone otherwise. SetUp builds a small
 * tree in a temporary folder. The helpers turn relative names into native paths and file URLs.
 * drop sends a drag-enter and then a drop to a named QLineEdit and reports whether the enter was
 * accepted. A table of cases fills the mime data in turn, and each case checks the bound variable,
 * the entry's visible text, and that the other field stays untouched.
 */
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include <functional>

#include "common/path_text.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

class PathDropTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The tree holds an empty "folder", a "with blanks" folder that has a blank in its name,
        // and a file inside "notes"; "gone" is never created, so it serves as the missing item.
        make_tree(files.path(), {{"folder/", ""}, {"with blanks/inner.txt", "x"}, {"notes/a.txt", "a"}});
    }

public:

    // make_preferred turns the separators into the platform's own, so these strings compare equal
    // to what the field is expected to hold on either platform.
    std::string native(const std::string& rel) const { return utf8_from_path((files / rel).make_preferred()); }
    QUrl url(const std::string& rel) const { return QUrl::fromLocalFile(QString::fromStdString(native(rel))); }

protected:
    // Delivers the drop the way a file manager would: enter, then drop.
    bool drop(const char* entry_name, const QMimeData& data) {
        QLineEdit* entry = widget<QLineEdit>(entry_name);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(entry, &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(entry, &dropped);
        // Only the enter's acceptance is returned; the effect of the drop itself is checked
        // through the field values.
        return enter.isAccepted();
    }

    TempDir files;
};

struct DropCase {
    const char* what;
    std::function<void(QMimeData&, const PathDropTest&)> fill;
    const char* expected;  // relative to the files folder; empty: the field keeps its text
};

TEST_F(PathDropTest, DropsChooseTheFirstExistingItemsFolder) {
    const DropCase cases[] = {
        {"a folder", [](QMimeData& d, const PathDropTest& t) { d.setUrls({t.url("folder")}); }, "folder"},
        {"a file", [](QMimeData& d, const PathDropTest& t) { d.setUrls({t.url("notes/a.txt")}); }, "notes"},
        {"a file, then a folder",
         [](QMimeData& d, const PathDropTest& t) { d.setUrls({t.url("notes/a.txt"), t.url("folder")}); }, "notes"},
        {"a missing item, then a folder",
         [](QMimeData& d, const PathDropTest& t) { d.setUrls({t.url("gone"), t.url("folder")}); }, "folder"},
        {"a braced path with blanks as text",
         [](QMimeData& d, const PathDropTest& t) { d.setText(QString::fromStdString("{" + t.native("with blanks") + "}")); },
         "with blanks"},
        {"an unbalanced brace before a folder as text",
         [](QMimeData& d, const PathDropTest& t) { d.setText(QString::fromStdString("{" + t.native("folder"))); },
         "folder"},
        {"a missing path", [](QMimeData& d, const PathDropTest& t) { d.setUrls({t.url("gone")}); }, ""},
        {"a web address", [](QMimeData& d, const PathDropTest&) { d.setUrls({QUrl("https://example.org/x")}); }, ""},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both fields are reset before each case, so one case's result cannot carry into the next;
        // the marker in dst shows that a drop on src never writes it.
        app->src_var.set("keep");
        app->dst_var.set("untouched");
        QMimeData data;
        c.fill(data, *this);
        EXPECT_TRUE(drop("src_entry", data));
        // An empty expected name means the field must still hold "keep", which was set just before
        // the drop.
        const std::string expected = *c.expected ? native(c.expected) : "keep";
        EXPECT_EQ(app->src_var.get(), expected);
        EXPECT_EQ(widget<QLineEdit>("src_entry")->text().toStdString(), expected);
        EXPECT_EQ(app->dst_var.get(), "untouched");
    }
}

TEST_F(PathDropTest, BothPathEntriesTakeDropsForTheirOwnField) {
    EXPECT_TRUE(app->dnd_available);
    QMimeData data;
    data.setUrls({url("folder")});
    // The acceptance result is ignored here; only the field that receives the value matters.
    drop("dst_entry", data);
    EXPECT_EQ(app->dst_var.get(), native("folder"));
    EXPECT_EQ(app->src_var.get(), "");
}

TEST_F(PathDropTest, OtherDataIsRefused) {
    QMimeData data;
    data.setData("application/octet-stream", "x");
    // Raw bytes with neither URLs nor text are refused at drag-enter, so the field keeps its empty
    // start value.
    EXPECT_FALSE(drop("src_entry", data));
    EXPECT_EQ(app->src_var.get(), "");
}

}  // namespace
}  // namespace tamsel::testing
