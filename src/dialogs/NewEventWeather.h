#pragma once
// TWeatherGroup: the event editor's weather group. The Weather box enables
// the group; each measurement's box enables its value; what the user changes
// is marked in the editor's marks. The group fills its lists, takes the
// remembered weather or a stored event's, and reads back what it holds.

#include "EventEditor.h"
#include "EventEditorDefaults.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TEditMarks;
class TUpDownSpinBox;

struct TWeatherControls {
    QCheckBox *chkWeather = nullptr;
    QGroupBox *grpWeather = nullptr;
    QLabel *lblConditions = nullptr;
    QComboBox *cboConditions = nullptr;
    QCheckBox *chkPrecipitation = nullptr;
    TUpDownSpinBox *updPrecip = nullptr;
    QComboBox *cboPrecip = nullptr;
    QCheckBox *chkTemperature = nullptr;
    TUpDownSpinBox *updTemp = nullptr;
    QCheckBox *chkHumidity = nullptr;
    TUpDownSpinBox *updHumidity = nullptr;
    QCheckBox *chkWinds = nullptr;
    QComboBox *cboWinds = nullptr;
};

class TWeatherGroup : public QObject {
public:
    TWeatherGroup(const TWeatherControls &controls, TEditMarks &marks);

    // ---- lists and values offered
    // The wind bands in the units of the measurement system.
    void GetWindConditions(int measurementScale);
    // The conditions and precipitation units, then the remembered weather
    // with its temperature in temperatureScale.
    void GetWeatherConditions(int temperatureScale);
    // A stored event brings its own weather: the remembered one is cleared.
    void ClearDefaults();
    void ShowStored(const TStoredEntry &stored);
    // The marks the set-up leaves cleared.
    void ClearTags();

    // ---- handlers
    void EnableWeatherControls();
    void chkWeatherClick();
    void chkTemperatureClick();
    void chkHumidityClick();
    void chkPrecipitationClick();
    void chkWindsClick();
    void cboConditionsChange();
    void cboWindsChange();
    void edtTempChange();
    void edtHumidityChange();
    void edtPrecipChange();
    void updPrecipClick();
    void updTempClick();
    void updHumidityClick();
    // The temperature, humidity and precipitation take digits alone from the
    // keys: a temperature below zero comes from the arrows.
    static void edtPrecipKeyPress(QString &text);

    // ---- what the group holds
    void ReadInto(TEventEntry &e) const;
    // As the next event is offered it.
    TWeatherDefaults Remembered() const;

private:
    // The temperature the temperature box was given, shown as shown: while
    // the box holds that value, the temperature kept is the one given, in
    // its own scale.
    void GiveTemperature(const TTypedTemperature &temperature, int shown);

    TWeatherControls w;
    TEditMarks &m_marks;
    TTypedTemperature m_temperatureGiven;
    int m_temperatureGivenValue = 0;
    // The edits of the up-downs (the spin boxes' own line edits).
    QLineEdit *edtTemp = nullptr;
    QLineEdit *edtHumidity = nullptr;
    QLineEdit *edtPrecip = nullptr;
};
