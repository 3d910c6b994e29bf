#include "app/StartUp.h"

#include "acquisition/SerialReception.h"
#include "app/SingleInstanceGuard.h"
#include "common/FileNames.h"
#include "common/ProfileFile.h"
#include "components/DialogService.h"
#include "components/MessageCatalogue.h"
#include "components/plot/PlotChart.h"
#include "frame/DataFiles.h"
#include "recording/RecordingNames.h"
#include "settings/SetupIni.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindow.h"

#include <QDir>
#include <QLineEdit>

namespace {

// Each value is read anew from the file by its full path.
QString setupValue(const MainWindow &window, QStringView key)
{
    return readSetupValue(window.files().programFolder, key);
}

}  // namespace

StartUpResult runStartUp(MainWindow &window, DialogService &dialogs, SingleInstanceGuard &guard,
                         const ProgramFolders &folders, const ProgramOptions &options)
{
    Q_ASSERT(window.files().programFolder == folders.data);
    if (!guard.tryAcquire()) {
        dialogs.showMessage(messageBox(Msg::SecondCopy));
        return StartUpResult::SecondCopy;
    }

    if (const QString failed = prepareUserData(folders); !failed.isEmpty()) {
        // The program still runs: what needs the missing files says so when used.
        dialogs.showMessage(messageBox(Msg::UserDataFolderFailed, {failed}));
    }
    // What killed saves, settings writes and exports left under their
    // temporary names goes, now that no other copy can be writing.
    removeLeftoverTemporaryFiles(
        {folders.data, dataFolder(folders.data), curveFolderPath(folders.data)});
    // The chart starts with the settings file applied, as after every reset,
    // so its colours do not change at the first save or replay.
    window.controls().iPlotX1->loadChartSettings(window.files().chartSettingsPath());
    // The window is not shown yet: the caller shows it after start-up, so it
    // is first drawn in the view the settings chose.

    window.controls().编辑框_串口号->setText(
        options.port.value_or(setupValue(window, SetupKey::portNumber)));
    window.options().setFaultSoundEnabled(setupValue(window, SetupKey::faultSound) != kSetupFalse);
    if (options.standardView.value_or(setupValue(window, SetupKey::standardView) == kSetupTrue)) {
        window.options().setStandardViewActive(true);
        window.showStandardView();
    } else {
        window.options().setStandardViewActive(false);
        window.showInstrumentView();
    }
    // --adapter reads an adapter on its port for this run, and at once.
    window.applySourceChoice(options.adapter);
    if (options.adapter || setupValue(window, SetupKey::autostartReception) == kSetupTrue)
        window.reception().toggleReception();
    return StartUpResult::Running;
}

StartUpResult runStartUp(MainWindow &window, DialogService &dialogs, SingleInstanceGuard &guard)
{
    const QString &folder = window.files().programFolder;
    return runStartUp(window, dialogs, guard, {folder, folder, false});
}
