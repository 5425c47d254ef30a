// The version 2 reader of the towns that write their dates day first or month first: every date of the
// document (emission, RPS, competence, the date-times) read in the order the town states; a date written
// year first is not ambiguous and is read as such.
#pragma once

#include "fiscal/base/DFeTexto.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"

namespace kiv::fiscal::nfse {

template <OrdemData Ordem>
class TNFSeR_ABRASFv2DatasNaOrdem : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

    QDateTime LerDataHora(const XmlNode& no) override { return ler(no, "DataHora"); }
    QDateTime LerDataHoraCancelamento(const XmlNode& no) override { return ler(no, "DataHora"); }
    QDateTime LerDataEmissao(const XmlNode& no) override { return ler(no, "DataEmissao"); }
    QDateTime LerDataEmissaoRps(const XmlNode& no) override { return ler(no, "DataEmissao"); }
    QDateTime LerCompetencia(const XmlNode& no) override { return ler(no, "Competencia"); }

private:
    QDateTime ler(const XmlNode& no, const char* nome)
    {
        const QString t = Texto(no, nome);
        const bool anoPrimeiro = t.size() > 4 && t.left(4).toInt() > 0 && !t[4].isDigit();
        return ::kiv::fiscal::LerDataHora(t, anoPrimeiro ? OrdemData::AnoMesDia : Ordem);
    }
};

} // namespace kiv::fiscal::nfse
