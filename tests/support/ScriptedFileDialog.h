#pragma once

#include "app/CFileDlg.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

namespace quorvel::test {

// Takes the place of the file dialog while it lives: each showing records what it was asked and
// gives the next scripted choice (std::nullopt: Cancel). A showing beyond the script fails the test.
class ScriptedFileDialog final : public FileDialogService {
public:
    ScriptedFileDialog() : m_previous(setFileDialogService(this)) {}
    ~ScriptedFileDialog() override
    {
        setFileDialogService(m_previous);
        EXPECT_TRUE(m_choices.empty()) << m_choices.size() << " scripted file dialog choice(s) unused";
    }
    ScriptedFileDialog(const ScriptedFileDialog&) = delete;
    ScriptedFileDialog& operator=(const ScriptedFileDialog&) = delete;

    ScriptedFileDialog& choose(std::optional<QString> path)
    {
        m_choices.push_back(std::move(path));
        return *this;
    }
    ScriptedFileDialog& cancel() { return choose(std::nullopt); }

    std::optional<QString> choose(const FileDialogRequest& request) override
    {
        requests.push_back(request);
        if (m_choices.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
            return std::nullopt;
        }
        std::optional<QString> next = m_choices.front();
        m_choices.pop_front();
        return next;
    }

    std::vector<FileDialogRequest> requests;

private:
    FileDialogService* m_previous;
    std::deque<std::optional<QString>> m_choices;
};

} // namespace quorvel::test
