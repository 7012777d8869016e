#include "operator/RunView.h"

#include "controls/Selector.h"
#include "controls/TextField.h"
#include "run/RunModel.h"
#include "textconv/ErrorRoute.h"
#include "textconv/FieldText.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

namespace dravo {

using namespace fieldtext;

RunView::RunView(const RunViewFields &fields, RunModel &model) : m_fields(fields), m_model(model)
{
    m_fields.run.filterTypedKeys(keepDigitsOnly);
    // The "0" the program puts into an empty run is no digit of the operator's.
    m_fields.run.typeOver(QStringLiteral("0"));
    connectHandler(&m_fields.run, &TextField::changed, this, [this] { takeRun(); });
    // The figures follow the run once a key is let go, not on every repeat of a held key.
    connectHandler(&m_fields.run, &TextField::keyReleased, this, [this] { m_model.update(); });
    connectHandler(&m_fields.bundleSize, &Selector::chosen, this, [this] { m_model.update(); });
    // Every choice, the program's too (the last parameters, a job continued), is the model's
    // at once; the figures follow the operator's choice of a bundle size only.
    connect(&m_fields.bundleSize, &QComboBox::currentIndexChanged, this, [this] { takeBundleSize(); });
    connect(&m_fields.format, &QComboBox::currentIndexChanged, this, [this] { takeFormat(); });
    connect(&m_model, &RunModel::countChanged, this, [this] { showCount(); });
    connect(&m_model, &RunModel::metresChanged, this, [this] { showMetres(); });
    connect(&m_model, &RunModel::runFiguresChanged, this, [this] { showRunFigures(); });
    takeRun();
    takeBundleSize();
    takeFormat();
}

void RunView::takeRun()
{
    if (m_fields.run.text().isEmpty()) {
        // Its own change comes back here with the "0".
        m_fields.run.write(QStringLiteral("0"));
        return;
    }
    m_model.setRun(GivenFigure::operatorField(m_fields.run.text(), wording("RunView", "Тираж")));
}

void RunView::takeBundleSize()
{
    m_model.setBundleSize(GivenFigure::choice(m_fields.bundleSize.choice()));
}

void RunView::takeFormat()
{
    m_model.setFormat(GivenFigure::choice(m_fields.format.choice()));
}

void RunView::showCount()
{
    m_fields.count.write(integerText(m_model.count()));
}

QString metresShown(const RunModel &model, qint64 hundredths)
{
    return model.metresZeroed() ? QStringLiteral("0") : hundredthsText(hundredths);
}

void RunView::showMetres()
{
    m_fields.linearMetres.write(metresShown(m_model, m_model.linearHundredths()));
    m_fields.squareMetres.write(metresShown(m_model, m_model.squareHundredths()));
}

void RunView::showRunFigures()
{
    const RunViewFields &f = m_fields;
    f.bundles.write(m_model.bundles().text());
    f.remainder.write(integerText(m_model.remainder()));
    const bool near = m_model.isNearTheEnd();
    f.remaining.setTextColour(near ? Colour::Yellow : Colour::Blue);
    f.remaining.setBackground(near ? Colour::Red : Colour::InfoBackground);
    f.remaining.write(integerText(m_model.remaining()));
    f.countedBundles.write(m_model.countedBundles().text());
}

} // namespace dravo
