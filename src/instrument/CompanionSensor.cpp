#include "instrument/CompanionSensor.h"

#include "instrument/WindowContext.h"

CompanionSensor::CompanionSensor(const WindowContext& window) : m_window(&window)
{
    if (window.OnPort.IsOwnSensor())
        m_sensor = window.OnPort.Sensor();
}

bool CompanionSensor::There() const
{
    return m_sensor && m_window->OnPort.IsOwnSensor(*m_sensor);
}

QString CompanionSensor::Name() const
{
    return m_sensor ? SensorName(*m_sensor) : QString();
}

QString CompanionSensor::AbsenceText() const
{
    if (!m_sensor)
        return QStringLiteral("No sensor was connected to the window when this dialog opened.");
    if (There())
        return QString();
    const PortOwner& onPort = m_window->OnPort;
    if (onPort.IsOwnSensor())
        return QStringLiteral("This dialog belongs to the ") + Name() +
               QStringLiteral("; the window now holds another sensor, the ") + SensorName(onPort.Sensor()) +
               u'.';
    return QStringLiteral("The ") + Name() + QStringLiteral(" is not connected.");
}

CompanionOperation::CompanionOperation(WindowContext& window, const CompanionSensor& sensor)
    : m_window(window), m_before(window.OperationSensor)
{
    if (sensor.Known())
        window.OperationSensor = sensor.Identity();
}

CompanionOperation::~CompanionOperation()
{
    m_window.OperationSensor = m_before;
}

bool OperationSensorThere(const WindowContext& window)
{
    // An attempt's own traffic (a read-back that connects again, a
    // connection the user makes meanwhile) goes as ever: the companion's
    // code waits until it is over, and then finds out who answered.
    return !window.OperationSensor || window.OnPort.AttemptRunning() ||
           window.OnPort.IsOwnSensor(*window.OperationSensor);
}
