// General weighted check-digit calculator (modulo 11, modulo 10, PIS rule).
#pragma once

#include <QString>

namespace kiv::fiscal {

enum class TZUDaCalcDigFormula { frModulo11, frModulo10PIS, frModulo10 };

class TZUDaCalcDigito {
public:
    TZUDaCalcDigito() = default;

    // Multipliers 2 to 9 from the right, modulo 11.
    void CalculoPadrao();
    // Fills SomaDigitos, ModuloFinal and DigitoFinal from Documento.
    void Calcular();

    int MultiplicadorInicial = 2;
    int MultiplicadorFinal = 9;
    // Where the multiplier starts when it lies between the two above; Calcular leaves it alone.
    int MultiplicadorAtual = 0;
    TZUDaCalcDigFormula FormulaDigito = TZUDaCalcDigFormula::frModulo11;
    QString Documento;

    [[nodiscard]] int DigitoFinal() const { return m_digitoFinal; }
    [[nodiscard]] int SomaDigitos() const { return m_somaDigitos; }
    [[nodiscard]] int ModuloFinal() const { return m_moduloFinal; }

private:
    int m_digitoFinal = 0;
    int m_somaDigitos = 0;
    int m_moduloFinal = 0;
};

} // namespace kiv::fiscal
