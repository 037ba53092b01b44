#pragma once
// A main window: a row of tool buttons, the chart in its graph frame with the
// channel legend panel beside it, the status bar, and the menus File,
// Instrument, Processing, Graph, Window and Help. Every control and menu item
// has its program name as objectName (a control array's element i is
// "Name_i"), by which the commands of the other folders and the tests find
// it.
//
// The window is thin: it makes its controls and wires them to commands that
// live with their subsystem. Its files divide it by concern:
//   MainForm.cpp             construction, events, finding controls
//   MainFormView.cpp         the window as its window object's view
//   MainFormControls.cpp     tool buttons, graph frame, legend panel, status bar
//   MainFormMenus.cpp        the menu table: captions, shortcuts, first state
//   MainFormLifecycle.cpp    load, activation, closing and unload
//   MainFormWindowMenu.cpp   titles, the Window menu, arranging windows
//   MainFormWindowCommands.cpp  New Window, Close Window, Exit
//   MainFormProcessingCommands.cpp  the processing-parameter dialogs
//   MainFormCalibrationCommands.cpp  select and save the window's calibration
//   MainFormInstrumentCommands.cpp  the sensor's commands, dialogs and state display
//   MainFormProgramCommands.cpp  New File, Reset, preferences, help, about
//   MainFormConnectionCommands.cpp  Connect, and the menus that follow the connection
//   MainFormGraphCommands.cpp  plot mode, zoom, autoscale, the mouse over
//                            the chart, and the controls the plot code drives
//   MainFormLegendCommands.cpp  the legend panel's rows and buttons, graph defaults
//   MainFormGraphDialogCommands.cpp  graph properties, printing and export
//   MainFormPlotViewCommands.cpp  the visibility view, the sigma display
//                            choice and the spectrum window
//   MainFormFileCommands.cpp  Save, Close and the controls that follow the logs
//   MainFormTerminalCommands.cpp  the window's terminal
// A command of another folder gets its own MainForm<Concern>Commands.cpp that
// connects the menu items to it and enables them.

#include <QMainWindow>
#include <functional>
#include <memory>

class AcquisitionTimer;
class MainFormView;
struct InstrumentStatusControls;
class QAction;
class QFrame;
class QMenu;
class WindowContext;

// The property that holds whether an item is enabled when the window is made
// (once it has its command).
inline constexpr char DesignEnabledProperty[] = "designEnabled";

class MainForm : public QMainWindow {
    Q_OBJECT
public:
    // A window for a slot, made by AllocateWindow; it loads before it first
    // shows.
    explicit MainForm(WindowContext& window, QWidget* parent = nullptr);
    ~MainForm() override;

    int FormIndex() const;
    WindowContext& WindowObject() const { return m_window; }
    void LoadIfNeeded();

    // The menu item or control of that name; nullptr when there is none.
    QAction* MenuItem(const QString& name) const;
    QWidget* Control(const QString& name) const;

    // Connects the menu item or button of that name to its command. An item
    // without a command stays disabled whatever asks to enable it, so the
    // items of commands not built yet are shown but cannot be chosen.
    void WireCommand(const QString& name, const std::function<void()>& command);
    // Enables or disables an item that has its command.
    void SetCommandEnabled(const QString& name, bool enabled);
    bool HasCommand(const QString& name) const;

    // New File: asks to connect when the window's sensor is not connected,
    // then starts new raw and calibrated logs (offering to save the data of
    // the logs before). Also the terminal window's command.
    void newFile();
    // The reset dialog for the window's port, modally. Also the terminal
    // window's command.
    void ResetCommand();

    // Closing: the closing guard (-1 keeps the window open), and the Exit
    // command, which prepares every window and ends the program.
    int PrepToCloseForm();
    void ExitCommand();

    // The chart and its commands are off until there is data to show.
    void EnableGraphCommands(bool enabled);
    // Shows or hides the channel legend panel; the chart takes the room.
    void OpenChannelView();
    void CloseChannelView();
    // Shows a hidden panel or hides a shown one, leaving its two buttons as
    // they are.
    void OpenCloseChannelView();

    // The items that need a calibration (view, compare, save), and the box
    // that shows where the window's calibration came from.
    void EnableCalibrationItems(bool enabled);
    void UpdateCalSourceBox();
    // Opens the calibration dialog for the window (a Lumivane or Corvo), or
    // sends a calibration file into a Fathra/Nerio.
    void CalibrateCommand();

    // The connect command, the menus that depend on the window's connection,
    // and the connection status in the status box and the status bar.
    void ConnectCommand();
    void ApplyConnectionMenus();
    void ShowConnectStatus(const QString& text);
    // The controls that follow the window's logs (WindowView.h).
    void ShowFileControls(bool logsOpen, bool sigmaLocked);
    // A file was loaded: Close and the file-header item are offered.
    void ShowLoadedFileControls();

    // Titles and the Window menu.
    void ShowTitles();
    void BuildWindowMenu();
    void SelectWindowFromWindowsMenu(int index);

    // Runs the window's 50 ms tick (it runs from the window's load on).
    void EnableTick();

    // The instrument state display on the window's controls; redrawn false
    // refreshes only the save item and the dropped-line count.
    void ShowInstrumentStatus(const InstrumentStatusControls& shown, bool redrawn);
    // Whether the window shows its chart.
    bool ChartShown() const;

    // Stores the window's position and size under its slot.
    void StorePosition() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void BuildToolRow(class QBoxLayout* layout);
    QFrame* BuildGraphFrame();
    QFrame* BuildChannelFrame();
    void BuildStatusBar();
    // The status bar's panels StatusPanel_1 to _6 and the text each shows
    // in a new window.
    static constexpr int StatusPanelCount = 6;
    static QString StatusPanelCaption(int index);
    void BuildMenus();
    void WireWindowCommands();
    void WireProcessingCommands();
    void WireCalibrationCommands();
    void WireInstrumentCommands();
    void WireProgramCommands();
    void WireConnectionCommands();
    void WireGraphCommands();
    void ShowCoordinates(double x, double y);
    void WireGraphDialogCommands();
    void ShowGraphPropertiesCommand();
    void WireLegendCommands();
    void ShowLegendRow(int row);
    void ChooseChannelColor(int row);
    void WireFileCommands();
    void WirePlotViewCommands();
    void SelectSigmaOption(int index);
    void SigmaChoiceChanged(bool noSigma);
    void ShowSigmaChoice();
    void SpectrumCommand();
    void WireBatchCommands();
    void WireFileDialogCommands();
    void WireTerminalCommands();
    void MakeTerminal();
    void Load();
    void PrepareChart();
    void ApplyStoredPlotChoices();
    void Unload();
    void Activated();
    void NewWindowCommand();

    // The window object this form shows; its slot number only for the edges
    // (settings keys, the Window menu).
    WindowContext& m_window;
    bool m_loaded = false;
    bool m_closing = false;
    AcquisitionTimer* m_timer = nullptr;
    // What the code below asks of the window (MainFormView.h).
    std::unique_ptr<MainFormView> m_view;
    QFrame* m_channelFrame = nullptr;
    QMenu* m_windowMenu = nullptr;
};

// The main window of a slot; nullptr when the slot holds none (or is no
// slot).
MainForm* MainFormOf(int slot);
