#include "app/StartUp.h"

#include "acquisition/SerialReception.h"
#include "app/SingleInstanceGuard.h"
#include "common/FileNames.h"
#include "common/ProfileFile.h"
#include "common/SharedState.h"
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
QString setupValue(const SharedState &state, QStringView key)
{
    return readSetupValue(state.files.programFolder, key);
}

}  // namespace

StartUpResult runStartUp(MainWindow &window, SharedState &state, DialogService &dialogs,
                         SingleInstanceGuard &guard, const ProgramFolders &folders,
                         const ProgramOptions &options)
{
    if (!guard.tryAcquire()) {
        dialogs.showMessage(messageBox(Msg::SecondCopy));
        return StartUpResult::SecondCopy;
    }

    state.files.programFolder = folders.data;
    state.files.shippedFolder = folders.shipped;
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
    window.controls().iPlotX1->loadChartSettings(state.files.chartSettingsPath());
    // The window is not shown yet: the caller shows it after start-up, so it
    // is first drawn in the view the settings chose.

    window.controls().编辑框_串口号->setText(
        options.port.value_or(setupValue(state, SetupKey::portNumber)));
    state.options.faultSoundEnabled = setupValue(state, SetupKey::faultSound) != kSetupFalse;
    if (options.standardView.value_or(setupValue(state, SetupKey::standardView) == kSetupTrue)) {
        state.options.standardViewActive = true;
        window.showStandardView();
    } else {
        state.options.standardViewActive = false;
        window.showInstrumentView();
    }
    // --adapter reads an adapter on its port for this run, and at once.
    window.applySourceChoice(options.adapter);
    if (options.adapter || setupValue(state, SetupKey::autostartReception) == kSetupTrue)
        window.reception().toggleReception();
    return StartUpResult::Running;
}
