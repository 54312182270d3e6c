#pragma once
// The main window: a six-page wizard whose controls hold the whole order.
// Its behaviour is split by page: BuildPages.cpp lays out the pages,
// Unitveska.cpp starts the window and runs the menu, Navigation.cpp the page
// checks, SpecsPages.cpp pages 2 to 4,
// TextPage.cpp page 5, KeyFilters.cpp the character sets, SaveCommand.cpp
// and OpenCommand.cpp the two file commands.

#include "DeviceSizing.h"
#include "MemoryMap.h"
#include "ProjectReader.h"
#include "WizardEntries.h"
#include "WizardWidgets.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QAction;
class QIcon;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QToolButton;

class Clock;
class TPasswordDlg;
class UserDialogs;

// The device lists that the device page can offer.
using kelmark::DeviceList;
using kelmark::DeviceRows;

// The program's icon in every size it is drawn at.
QIcon ProgramIcon();

// The three lines of Help, About, separated by carriage returns.
QString AboutText();

class TFormVESKA : public QMainWindow {
    Q_OBJECT
public:
    TFormVESKA(UserDialogs& dialogs, const Clock& clock, QWidget* parent = nullptr);
    ~TFormVESKA() override;

    TPasswordDlg* PasswordDlg() const { return PasswordDlg_.get(); }

    // What the project file builders read: the controls as they are now.
    kelmark::WizardEntries Entries() const;
    // The entries Save would build from now, with the defaults it fills in
    // for choices not made; the controls are left as they are.
    kelmark::WizardEntries EntriesAsSaved() const;
    // Redraws the Save page's memory map from the entries as they are now.
    void UpdateMemoryMap();

    void InstallDeviceList(DeviceList list);

    // The page checks, each true when its page holds every required entry.
    bool Page1Check() const;
    bool Page2Check() const;
    bool Page3Check() const;
    bool Page4Check() const;
    bool Page5Check() const;

    // The file commands; each reports its own failures. Save returns the path
    // written, if it wrote one.
    std::optional<QString> SaveProjectFile();
    // Saves, then opens the user's mail program with the file attached.
    void SendByEmail();
    void OpenKelmarkFile();
    // Opens a file named outside the open dialog (the command line, a drop)
    // exactly as Open does once its dialog has chosen it.
    void OpenProjectFile(const QString& path);
    static bool ReadKOVA(const kelmark::ReadBuffer& buffer);

    bool IsUpdating() const { return Updating; }
    bool IsFileLoading() const { return FileLoading; }

    // Controls, named as the rest of the program knows them.
    QFrame* Bevel1;
    Notebook* TabBook;
    QWidget* PanelNavigation;
    QPushButton* SpeedButtonBack = nullptr;
    QPushButton* SpeedButtonNext = nullptr;

    QLabel *LabelCompName, *LabelContact, *LabelStreetAddress, *LabelMailStop, *LabelCity,
        *LabelState, *LabelZip, *LabelCountry, *LabelPhone, *LabelPAreaCode, *LabelPNumber, *Label1,
        *LabelFAreaCode, *LabelFNumber, *LabelPg1Note1, *LabelPg1Note2;
    WizardLineEdit *EditCompanyName, *EditContact, *EditStreetAddress, *EditMailStop, *EditCity,
        *EditState, *EditZip, *EditCountry, *EditPAreaCode, *EditPNumber, *EditFAreaCode,
        *EditFNumber;

    QLabel* LabelPg2Title;
    TextPanel* MemoDeviceSelect;
    QLabel* LabelDevice;
    QComboBox* ComboBoxDeviceSelect;

    QLabel *LabelTabPg3Title, *LabelFileSize, *LabelFileName, *LabelFile2Name, *LabelFileExt;
    RadioGroup* FileSize1024RadioGroup;
    RadioGroup* FileSize512RadioGroup;
    QGroupBox* GroupBox1;
    QRadioButton* RadioButtonIDNR;
    QRadioButton* RadioButtonFileName;
    WizardLineEdit* EditFile2Name;
    WizardLineEdit* EditFile2Ext;
    QCheckBox* CheckBoxWriteProtect;

    QLabel *LabelPage4Title, *LabelNumOfSerialBytes, *LabelCountStyle, *LabelSerialStartNum,
        *LabelHex;
    WizardLineEdit* EditNum;
    QWidget* SpinButtonPg4;
    QToolButton* SpinButtonPg4Up;
    QToolButton* SpinButtonPg4Down;
    QComboBox* ComboBoxCountStyle;
    WizardLineEdit* EditSerialStartNum;

    QLabel *LabelPage5Descript1, *LabelTextType, *LabelCEnterText, *LabelCText1, *LabelCText2,
        *LabelHEnterText, *LabelHText1, *LabelHText2;
    RadioGroup* RadioGroupTxtChoices;
    QComboBox* ComboBoxTextType;
    WizardLineEdit* EditCText1;
    WizardLineEdit* EditCText2;
    WizardMemo* MemoHText1;
    WizardMemo* MemoHText2;

    TextPanel* MemoSave;
    MemoryMapView* MemoryMapSave;
    QLabel* LabelMapProblem;
    QPushButton* ButtonSave;
    QPushButton* ButtonSendEmail;

    QMenuBar* MainMenuVESKA;
    QMenu *MenuItemOpen, *MenuItemEdit, *MenuItemHelp;
    QAction* MenuItemFileSendEmail;
    QAction *MenuItemFileOpen, *N2, *MenuItemFileSave, *N1, *MenuItemFileExit, *MenuItemSettings,
        *MenuItemHelpAbout;

    std::array<bool, 5> PageComplete{};
    int LastHexLen1 = 0;
    int LastHexLen2 = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A project file dropped on the window is opened as File, Open Project
    // opens it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildFrame();
    void DrawNavigationGlyphs();
    void BuildAddressPage(QWidget* page);
    void BuildDevicePage(QWidget* page);
    void BuildGlobalSpecsPage(QWidget* page);
    void BuildSerializationPage(QWidget* page);
    void BuildTextPage(QWidget* page);
    void BuildSavePage(QWidget* page);
    void BuildMenu();
    void ConnectEvents();
    void InstallKeyFilters();
    void FormCreate();

    // Runs a command; a range, overflow or conversion error ends it with
    // the error's message in the error box, and the program goes on.
    void RunCommand(const std::function<void()>& command);

    // Navigation
    bool TabBookChange(int requestedIndex);
    void SpeedButtonNextClick();
    void SpeedButtonBackClick();
    void FocusShownPage(int index, bool byTabKeys);

    // Device, layout and serial pages
    void DeviceSelectChange();
    void SelectFileSize();
    void SpecifyDefaultFileName();
    void SpecifyKelmarkFileName();
    void IncrNumOfBytes();
    void DecrNumOfBytes();
    void OnPg4Change();
    int SerialByteCount() const;

    // Text page
    void SelectText();
    void OnPg5Change();

    // Menu and buttons
    void ButtonSaveClick();
    void MenuItemFileSaveClick();
    void MenuItemFileOpenClick();
    void MenuItemFileExitClick();
    void MenuItemSettingsClick();
    void MenuItemHelpAboutClick();

    // Save
    void FillInSaveDefaults();
    bool WriteProjectFile(const QString& path, const kelmark::ByteString& bytes);

    // Open
    void OpenChosenFile(const QString& path);
    void ResetWizard();
    void ResetAddressPage();
    void ResetDeviceList();
    void ResetGlobalSpecsPage();
    void ResetSerialPage();
    void ResetTextPage();
    void LoadProjectFile(const kelmark::ReadBuffer& buffer, int bytesRead);
    int ReadDirectoryPage(const kelmark::ReadBuffer& buffer);
    int RestoreLayoutFields(const kelmark::ReadBuffer& buffer, int bytesRead, int entryPageCount);
    void RestorePageCodes(const kelmark::ByteString& p0, const kelmark::ByteString& p1);
    void RestoreSerialFields(const kelmark::ByteString& cnt, const kelmark::ByteString& cod,
                             const kelmark::ByteString& len);
    void RestoreDataFields(const kelmark::ReadBuffer& buffer, int serialStartAddress);

    static void SetFieldOpen(QWidget* field, bool open);
    // Where the open and save dialogs start: the folder of the last file
    // opened or saved in this run, else the user's documents (or home).
    QString FileDialogFolder() const;
    void RememberFileFolder(const QString& path);

    UserDialogs& dialogs_;
    const Clock& clock_;
    std::unique_ptr<TPasswordDlg> PasswordDlg_;

    QString lastFileFolder_;
    bool Updating = false;
    bool FileLoading = false;
    int commandDepth_ = 0;
};
