/*
 * Works out a check digit: Calcular runs over Documento from right to left, multiplies each
 * character by a weight that cycles between the two multipliers, and turns the sum into a digit.
 * Callers set the public fields first and read the results after. Under CalculoPadrao "123" gives
 * 3*2 + 2*3 + 1*4 = 16, remainder 5, digit 6.
 */
#include "fiscal/base/TZUDaCalcDigito.h"

namespace kiv::fiscal {

void TZUDaCalcDigito::CalculoPadrao()
{
    MultiplicadorInicial = 2;
    MultiplicadorFinal = 9;
    MultiplicadorAtual = 0;
    FormulaDigito = TZUDaCalcDigFormula::frModulo11;
}

void TZUDaCalcDigito::Calcular()
{
    m_somaDigitos = 0;
    m_digitoFinal = 0;
    m_moduloFinal = 0;

    const bool subindo = MultiplicadorInicial <= MultiplicadorFinal;
    // A descending range can't meet this test, so it starts at MultiplicadorInicial; so does the
    // default MultiplicadorAtual of 0 under 2 to 9.
    int m = (MultiplicadorInicial <= MultiplicadorAtual && MultiplicadorAtual <= MultiplicadorFinal)
                ? MultiplicadorAtual
                : MultiplicadorInicial;

    for (qsizetype i = Documento.size() - 1; i >= 0; --i) {
        // Letters count by their code too: "A" is 17, which the alphanumeric CNPJ relies on.
        const int valor = Documento.at(i).unicode() - 48;
        int produto = valor * m;
        // A two-digit product counts as the sum of its digits: 9 * 2 = 18 adds 9.
        if (FormulaDigito == TZUDaCalcDigFormula::frModulo10 && produto > 9) {
            const QString texto = QString::number(produto);
            produto = texto.at(0).digitValue() + texto.at(1).digitValue();
        }
        m_somaDigitos += produto;

        if (subindo) {
            if (++m > MultiplicadorFinal)
                m = MultiplicadorInicial;
        } else {
            if (--m < MultiplicadorFinal)
                m = MultiplicadorInicial;
        }
    }

    switch (FormulaDigito) {
    case TZUDaCalcDigFormula::frModulo11:
        m_moduloFinal = m_somaDigitos % 11;
        m_digitoFinal = (m_moduloFinal == 0 || m_moduloFinal == 1) ? 0 : 11 - m_moduloFinal;
        break;
    case TZUDaCalcDigFormula::frModulo10PIS:
        m_moduloFinal = m_somaDigitos % 11;
        m_digitoFinal = 11 - m_moduloFinal;
        if (m_digitoFinal > 9)
            m_digitoFinal = 0;
        break;
    case TZUDaCalcDigFormula::frModulo10:
        m_moduloFinal = m_somaDigitos % 10;
        m_digitoFinal = 10 - m_moduloFinal;
        // Remainder 0 gives 10, which is no single digit, so it becomes 0.
        if (m_digitoFinal > 9)
            m_digitoFinal = 0;
        break;
    }
}

} // namespace kiv::fiscal
