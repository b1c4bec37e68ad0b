// The file dialogs over the POSIX file system: one drive, "/" or "\" between directories,
// names of any length and bytes, DOS wildcards matched without regard to case.
#include "file_dialog.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "classes.h"
#include "dos_wildcard.h"
#include "message_box.h"
#include "message_system.h"
#include "messages.h"
#include "state.h"
#include "textbox.h"

namespace textwin {

namespace {

constexpr s16 NAME_FIELD_LIMIT = 4095;

DialogTemplate MakeFileDialog(const char* helpName, const char* title) {
    DialogTemplate t;
    t.helpName = helpName;
    t.title = title;
    t.height = 19;
    t.width = 57;
    const ControlSlot slots[] = {
        MakeSlot(TEXT, 3, 1, 1, 9, ID_FILENAME, "ID_FILENAME", "~Filename:"),
        MakeSlot(EDITBOX, 13, 1, 1, 40, ID_FILENAME, "ID_FILENAME"),
        MakeSlot(TEXT, 3, 3, 1, 50, ID_PATH, "ID_PATH"),
        MakeSlot(TEXT, 3, 5, 1, 6, ID_FILES, "ID_FILES", "F~iles:"),
        MakeSlot(LISTBOX, 3, 6, 10, 14, ID_FILES, "ID_FILES"),
        MakeSlot(TEXT, 19, 5, 1, 12, ID_DIRECTORY, "ID_DIRECTORY", "~Directories:"),
        MakeSlot(LISTBOX, 19, 6, 10, 13, ID_DIRECTORY, "ID_DIRECTORY"),
        MakeSlot(TEXT, 34, 5, 1, 7, ID_DRIVE, "ID_DRIVE", "Dri~ves:"),
        MakeSlot(LISTBOX, 34, 6, 10, 10, ID_DRIVE, "ID_DRIVE"),
        MakeSlot(BUTTON, 46, 7, 1, 8, ID_OK, "ID_OK", "   ~OK   ", 1),
        MakeSlot(BUTTON, 46, 10, 1, 8, ID_CANCEL, "ID_CANCEL", " ~Cancel ", 1),
        MakeSlot(BUTTON, 46, 13, 1, 8, ID_HELP, "ID_HELP", "  ~Help  ", 1),
    };
    std::copy(std::begin(slots), std::end(slots), t.controls.begin());
    return t;
}

std::string SelectedLine(Window* dialog, s16 id) {
    const ControlSlot* slot = FindControlSlot(TemplateOf(dialog), id, LISTBOX);
    if (slot == nullptr || slot->window == nullptr) return {};
    const s16 line = SendMessage(slot->window, QUERY_SELECTION, 0, 0);
    if (line < 0 || line >= slot->window->lineCount) return {};
    return std::string(TextLine(slot->window, line));
}

std::string FieldText(Window* dialog) {
    std::string buffer(static_cast<std::size_t>(NAME_FIELD_LIMIT) + 1, '\0');
    GetControlText(dialog, ID_FILENAME, buffer.data(), NAME_FIELD_LIMIT);
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

void ReportUnenterable() {
    ShowErrorBox("Cannot enter the directory");
}

// Makes `dir` current; reports a directory that cannot be entered.
bool EnterDirectory(const std::string& dir) {
    if (dir.empty()) return true;
    if (::chdir(dir.c_str()) == 0) return true;
    ReportUnenterable();
    return false;
}

void FillList(Window* dialog, s16 id, const std::vector<std::string>& names) {
    const ControlSlot* slot = FindControlSlot(TemplateOf(dialog), id, LISTBOX);
    if (slot == nullptr || slot->window == nullptr) return;
    SendMessage(slot->window, CLEAR_LINES, 0, 0);
    for (const std::string& n : names) SendMessage(slot->window, APPEND_LINE, ToParam(n.c_str()), 0);
    SendMessage(slot->window, SHOW, 0, 0);
}

void Refill(Window* dialog) {
    const DialogState& d = Lib().dialogs;
    if (!d.FileNameText.empty()) SetControlText(dialog, ID_FILENAME, d.FileNameText.c_str());
    if (FillFileList(dialog, d.SearchSpec)) FillDirectoryList(dialog);
    FillDriveList(dialog);
    ShowCurrentPath(dialog);
}

void FocusNameField(Window* dialog) {
    if (Window* field = GetControlWindow(TemplateOf(dialog), ID_FILENAME)) SendMessage(field, FOCUS, TRUE, 0);
}

// The name field's text split into directory and name; the directory becomes current. The
// dialog ends on a plain name, and stays open on a pattern, a directory alone or a
// directory that cannot be entered.
s16 OkStep(Window* dialog, Param p1, Param p2) {
    DialogState& d = Lib().dialogs;
    std::string text = FieldText(dialog);
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) text.erase(0, 2);
    const std::size_t slash = text.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    if (dir.size() > 1) dir.pop_back();  // the root keeps its slash
    d.ChosenName = name;
    const bool entered = EnterDirectory(dir);
    if (!entered || IsSearchSpec(name) || IsSearchSpec(text)) {
        if (entered) d.FileNameText = d.SearchSpec = name;
        Refill(dialog);
        FocusNameField(dialog);
        return TRUE;
    }
    return DialogHandler(dialog, COMMAND, p1, p2);
}

s16 FileCommand(Window* dialog, Param id, Param note) {
    DialogState& d = Lib().dialogs;
    switch (id) {
        case ID_FILES:
            if (note == SELECT_ITEM || note == CONTROL_ENTER) {
                const std::string line = SelectedLine(dialog, ID_FILES);
                if (!line.empty()) {
                    d.ChosenName = line;
                    SetControlText(dialog, ID_FILENAME, line.c_str());
                }
            } else if (note == CHOOSE_ITEM) {
                d.ChosenName = SelectedLine(dialog, ID_FILES);
                SendMessage(dialog, COMMAND, ID_OK, 0);
            }
            return TRUE;
        case ID_DIRECTORY:
        case ID_DRIVE:
            if (note == CHOOSE_ITEM) {
                if (id == ID_DIRECTORY) EnterDirectory(SelectedLine(dialog, ID_DIRECTORY));
                Refill(dialog);
                SendMessage(dialog, COMMAND, ID_OK, 0);
            } else if (note == CONTROL_ENTER) {
                SetControlText(dialog, ID_FILENAME, d.FileNameText.c_str());
            }
            return TRUE;
        case ID_OK:
            if (note == 0) return OkStep(dialog, id, note);
            break;
        default: break;
    }
    return DialogHandler(dialog, COMMAND, id, note);
}

s16 RunFileDialog(const DialogTemplate& prototype, const char* name, const char* spec, std::string& result) {
    DialogState& d = Lib().dialogs;
    d.FileNameText = name ? name : "";
    d.SearchSpec = spec ? spec : d.FileNameText;
    d.ChosenName.clear();
    if (!RunDialogCopy(nullptr, prototype, TRUE, FileDialogHandler)) return FALSE;
    result = d.ChosenName;
    return TRUE;
}

}  // namespace

const DialogTemplate& FileOpenTemplate() {
    static const DialogTemplate t = MakeFileDialog("FileOpen", "Open File");
    return t;
}

const DialogTemplate& SaveAsTemplate() {
    static const DialogTemplate t = MakeFileDialog("SaveAs", "Save As");
    return t;
}

s16 AskOpenFileName(const char* spec, std::string& result) {
    return RunFileDialog(FileOpenTemplate(), spec, spec, result);
}

s16 AskSaveFileName(const char* name, const char* spec, std::string& result) {
    return RunFileDialog(SaveAsTemplate(), name, spec ? spec : name, result);
}

s16 FileDialogHandler(Window* w, u16 message, Param p1, Param p2) {
    switch (message) {
        case CREATED: {
            const s16 result = DialogHandler(w, message, p1, p2);
            if (Window* field = GetControlWindow(TemplateOf(w), ID_FILENAME))
                SendMessage(field, TEXT_LIMIT, NAME_FIELD_LIMIT, 0);
            return result;
        }
        case DIALOG_START: Refill(w); return DialogHandler(w, message, p1, p2);
        case COMMAND: return FileCommand(w, p1, p2);
        default: return DialogHandler(w, message, p1, p2);
    }
}

std::vector<std::string> DirectoryNames(const std::string& pattern, bool directories) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("."), ::closedir);
    if (dir) {
        while (const dirent* e = ::readdir(dir.get())) {
            const std::string name = e->d_name;
            if (name == "." || (name[0] == '.' && name != "..")) continue;
            struct stat st {};
            if (::stat(name.c_str(), &st) != 0) continue;
            const bool isDir = S_ISDIR(st.st_mode);
            const bool listed =
                directories ? isDir : S_ISREG(st.st_mode) && veskor::platform::MatchDosWildcard(pattern, name);
            if (listed) names.push_back(name);
        }
    }
    // An unreadable directory can still be left.
    if (directories && std::find(names.begin(), names.end(), "..") == names.end()) {
        struct stat here {
        }, root{};
        if (::stat(".", &here) == 0 && ::stat("/", &root) == 0 &&
            (here.st_ino != root.st_ino || here.st_dev != root.st_dev))
            names.push_back("..");
    }
    std::sort(names.begin(), names.end());
    return names;
}

s16 FillFileList(Window* dialog, const std::string& spec) {
    FillList(dialog, ID_FILES, spec.empty() ? std::vector<std::string>{} : DirectoryNames(spec, false));
    return TRUE;
}

s16 FillDirectoryList(Window* dialog) {
    FillList(dialog, ID_DIRECTORY, DirectoryNames("*.*", true));
    return TRUE;
}

void FillDriveList(Window* dialog) {
    FillList(dialog, ID_DRIVE, {"C:"});
}

void ShowCurrentPath(Window* dialog) {
    const ControlSlot* slot = FindControlSlot(TemplateOf(dialog), ID_PATH, TEXT);
    if (slot == nullptr || slot->window == nullptr) return;
    std::string path;
    for (std::size_t size = 256; size <= 65536; size *= 2) {
        std::string buffer(size, '\0');
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            path = buffer.c_str();
            break;
        }
        if (errno != ERANGE) break;
    }
    SendMessage(slot->window, REPLACE_TEXT, ToParam(path.c_str()), 0);
    SendMessage(slot->window, PAINT_CLIENT, 0, 0);
}

s16 IsSearchSpec(const std::string& name) {
    if (name.empty() || name.find_first_of("?*") != std::string::npos) return TRUE;
    const char last = name.back();
    return (last == ':' || last == '/' || last == '\\') ? TRUE : FALSE;
}

}  // namespace textwin
