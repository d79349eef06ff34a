#pragma once

#include "platform/dialogkit/TemplateDialog.h"

#include <functional>

class DownloadTask;
class ResourceTable;

// The window of one download: the file, its progress, and how it ended.
// "取消下载" (and closing the window while it runs) cancels it; when it is
// done, "打开所在文件夹" shows its folder. The file itself is never opened.
class DownloadDialog : public platform::TemplateDialog {
    Q_OBJECT
public:
    using ShowFolder = std::function<void(const QString &folder)>;

    // Takes `task` as its child: the download lives as long as its window.
    DownloadDialog(const ResourceTable &resources, DownloadTask *task, ShowFolder showFolder,
                   QWidget *parent = nullptr);

    DownloadTask *task() const { return m_task; }

    void reject() override;

private:
    void update();

    const ResourceTable &m_resources;
    DownloadTask *m_task;
    ShowFolder m_showFolder;
};
