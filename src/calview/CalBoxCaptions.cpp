/*
 * Builds a table from box name to caption and answers lookups in it. Captions lists the boxes with
 * names of their own one by one, then adds the numbered groups in loops, where ElementName makes
 * each box name from a base and an index. CalBoxCaption keeps the finished table and only reads it
 * from then on.
 */
#include "calview/CalBoxCaptions.h"

#include "util/ElementName.h"

#include <QHash>

namespace {

QHash<QString, QString> Captions()
{
    QHash<QString, QString> captions{
        {QStringLiteral("ModelBox"), QStringLiteral("Model")},
        {QStringLiteral("LabelBox"), QStringLiteral("Label")},
        {QStringLiteral("SerialBox"), QStringLiteral("Serial Number")},
        {QStringLiteral("ConfigBox"), QStringLiteral("Configuration ID")},
        {QStringLiteral("CommentBox"), QStringLiteral("Comment")},
        {QStringLiteral("ChanNameBox"), QStringLiteral("Name")},
        {QStringLiteral("bLambdaBox"), QStringLiteral("Lambda")},
        {QStringLiteral("RNomBox"), QStringLiteral("Nominal Ref")},
        {QStringLiteral("MuBox"), QStringLiteral("Mu")},
        {QStringLiteral("Beta2bbBox"), QStringLiteral("bb/Beta")},
        {QStringLiteral("bCalTempBox"), QStringLiteral("Cal Temp")},
        {QStringLiteral("bTempCoeffBox"), QStringLiteral("Temp Coeff")},
        {QStringLiteral("SigmaExpBox"), QStringLiteral("Sigma kExp")},
        {QStringLiteral("MuRhoBox"), QStringLiteral("Mu Rho")},
        {QStringLiteral("DepthCal_box"), QStringLiteral("Depth Coefficient")},
        {QStringLiteral("DepthOffset_box"), QStringLiteral("Depth Offset")},
        {QStringLiteral("Lambda_box"), QStringLiteral("Lambda")},
        {QStringLiteral("DeltaLambda_box"), QStringLiteral("Delta Lambda")},
        {QStringLiteral("TrNought_box"), QStringLiteral("Trans Offset")},
        {QStringLiteral("TrPure_box"), QStringLiteral("Trans Pure")},
        {QStringLiteral("TrAir_box"), QStringLiteral("Trans Air")},
        {QStringLiteral("PathLength_box"), QStringLiteral("Path Length")},
        {QStringLiteral("AttnCalTemp_box"), QStringLiteral("Cal Temp")},
        {QStringLiteral("BetaPureBox"), QStringLiteral("Beta Pure")},
        {QStringLiteral("KDepth_Thresh_Box"), QStringLiteral("DepthThresh")},
        {QStringLiteral("APureBox"), QStringLiteral("a Pure")},
    };
    // Entry i belongs to SigmaBox element i, so the order matters, and the loop's bound of 3 must
    // match the length.
    const char* const sigmas[] = {"*Sigma k1", "Sigma k2", "Sigma k3"};
    for (int i = 0; i < 3; ++i)
        captions.insert(ElementName("SigmaBox", i), QLatin1String(sigmas[i]));
    // Elements count from 0 and captions from 1: element 4 of OffsetBox reads "Offset 5".
    for (int i = 0; i < 5; ++i) {
        captions.insert(ElementName("GainBox", i), QStringLiteral("Gain %1").arg(i + 1));
        captions.insert(ElementName("OffsetBox", i), QStringLiteral("Offset %1").arg(i + 1));
    }
    // This group starts at element 8, so elements 8 to 13 read TempCoef1 to TempCoef6.
    for (int i = 0; i < 6; ++i)
        captions.insert(ElementName("TempCo_box", i + 8), QStringLiteral("TempCoef%1").arg(i + 1));
    // Here the caption keeps the element's own number, Chi 0 to Chi 3.
    for (int i = 0; i < 4; ++i)
        captions.insert(ElementName("Chi_box", i), QStringLiteral("Chi %1").arg(i));
    for (int i = 0; i < 2; ++i)
        captions.insert(ElementName("KDepth_Coeff_Box", i), QStringLiteral("DepthCoef%1").arg(i + 1));
    return captions;
}

} // namespace

QString CalBoxCaption(const QString& box)
{
    // Built on the first call, and just once even if several threads make it together.
    static const QHash<QString, QString> captions = Captions();
    return captions.value(box);
}
