/*
 * Checks and formats Brazilian document numbers, bar codes, card numbers and e-mail addresses.
 * Validar cleans the text into m_doctoValidado, picks one check by TipoDocto and reads the outcome
 * from m_msgErro, where empty means accepted. The checks share that text, m_digitoCalculado and
 * the calculator m_modulo, whose multipliers and formula stay set between calls, so a check has to
 * set up what it needs before Calcular. The free functions at the end wrap a fresh validator or
 * calculator for a single call and return a message, a number or a formatted text.
 */
#include "fiscal/base/TZUDaValidador.h"

#include "fiscal/base/ZUDaFormatacao.h"
#include "fiscal/base/ZUDaIERules.h"

#include <array>
#include <string_view>

namespace kiv::fiscal {

namespace {

// Only ASCII digits count, unlike QChar::isDigit, because digito turns a character into its value
// by subtracting 48.
bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }
bool ehLetra(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// An empty text passes, so callers that need a length test it separately.
bool soDigitos(const QString& s)
{
    for (QChar c : s)
        if (!ehDigito(c))
            return false;
    return true;
}

bool soLetrasEDigitos(const QString& s)
{
    for (QChar c : s)
        if (!ehDigito(c) && !ehLetra(c))
            return false;
    return true;
}

// The caller must have made sure that i is inside the text and that a digit stands there.
int digito(const QString& s, qsizetype i) { return s.at(i).unicode() - 48; }

QString zerosEsquerda(const QString& s, int tamanho)
{
    // Works both ways: "123" at size 5 becomes "00123", but "1234567" at size 5 is cut to its
    // first five characters, "12345".
    return s.size() >= tamanho ? s.left(tamanho) : QString(tamanho - s.size(), u'0') + s;
}

// Eleven equal digits are no document even when their check digits add up.
bool repetido(const QString& doc)
{
    // This is a substring search, so the caller must check for eleven characters first: a short
    // "111" would be found too. The points between the runs keep a match from spanning two of
    // them.
    return QStringLiteral("11111111111.22222222222.33333333333.44444444444.55555555555."
                          "66666666666.77777777777.88888888888.99999999999.00000000000")
        .contains(doc);
}

QString nomeTipo(TZUDaValTipoDocto tipo)
{
    using enum TZUDaValTipoDocto;
    switch (tipo) {
    case docCPF: return QStringLiteral("CPF");
    case docCNPJ: return QStringLiteral("CNPJ");
    case docUF: return QStringLiteral("UF");
    case docInscEst: return QStringLiteral("Inscrição Estadual");
    case docNumCheque: return QStringLiteral("Número de Cheque");
    case docPIS: return QStringLiteral("PIS");
    case docCEP: return QStringLiteral("CEP");
    case docCartaoCredito: return QStringLiteral("Número de Cartão");
    case docSuframa: return QStringLiteral("SUFRAMA");
    case docGTIN: return QStringLiteral("GTIN");
    case docRenavam: return QStringLiteral("Renavam");
    case docEmail: return QStringLiteral("E-Mail");
    case docCNH: return QStringLiteral("Carteira Nacional de Habilitação");
    case docPrefixoGTIN: return QStringLiteral("Prefixo do Código GTIN");
    case docCAEPF: return QStringLiteral("CAEPF");
    case docPlacaMercosul: return QStringLiteral("Placa");
    case docCNS: return QStringLiteral("Número Cartão Nacional do SUS");
    }
    return QStringLiteral("Documento");
}

// Both ends belong to the range. They are kept as eight-digit text because validarCEP compares
// text with text.
struct FaixaCEP {
    std::string_view de;
    std::string_view ate;
    std::string_view uf;
};

// AM, DF and GO have two ranges each, so a search by state cannot stop at the first range of that
// state. A code outside all of them, such as 00999999, is refused.
constexpr std::array kFaixasCEP{
    FaixaCEP{"01000000", "19999999", "SP"}, FaixaCEP{"20000000", "28999999", "RJ"},
    FaixaCEP{"29000000", "29999999", "ES"}, FaixaCEP{"30000000", "39999999", "MG"},
    FaixaCEP{"40000000", "48999999", "BA"}, FaixaCEP{"49000000", "49999999", "SE"},
    FaixaCEP{"50000000", "56999999", "PE"}, FaixaCEP{"57000000", "57999999", "AL"},
    FaixaCEP{"58000000", "58999999", "PB"}, FaixaCEP{"59000000", "59999999", "RN"},
    FaixaCEP{"60000000", "63999999", "CE"}, FaixaCEP{"64000000", "64999999", "PI"},
    FaixaCEP{"65000000", "65999999", "MA"}, FaixaCEP{"66000000", "68899999", "PA"},
    FaixaCEP{"68900000", "68999999", "AP"}, FaixaCEP{"69000000", "69299999", "AM"},
    FaixaCEP{"69300000", "69399999", "RR"}, FaixaCEP{"69400000", "69899999", "AM"},
    FaixaCEP{"69900000", "69999999", "AC"}, FaixaCEP{"70000000", "72799999", "DF"},
    FaixaCEP{"72800000", "72999999", "GO"}, FaixaCEP{"73000000", "73699999", "DF"},
    FaixaCEP{"73700000", "76799999", "GO"}, FaixaCEP{"77000000", "77999999", "TO"},
    FaixaCEP{"78000000", "78899999", "MT"}, FaixaCEP{"76800000", "76999999", "RO"},
    FaixaCEP{"79000000", "79999999", "MS"}, FaixaCEP{"80000000", "87999999", "PR"},
    FaixaCEP{"88000000", "89999999", "SC"}, FaixaCEP{"90000000", "99999999", "RS"},
};

// Both ends belong to the range, so a single prefix is written with the same number twice.
struct FaixaPrefixo {
    int de;
    int ate;
};

// GS1 prefixes assigned to member organisations.
constexpr std::array kPrefixosGTIN{
    FaixaPrefixo{0, 139},   FaixaPrefixo{200, 380}, FaixaPrefixo{383, 383}, FaixaPrefixo{385, 385},
    FaixaPrefixo{387, 387}, FaixaPrefixo{389, 389}, FaixaPrefixo{400, 440}, FaixaPrefixo{450, 471},
    FaixaPrefixo{474, 509}, FaixaPrefixo{520, 521}, FaixaPrefixo{528, 531}, FaixaPrefixo{535, 535},
    FaixaPrefixo{539, 549}, FaixaPrefixo{560, 560}, FaixaPrefixo{569, 579}, FaixaPrefixo{590, 590},
    FaixaPrefixo{594, 594}, FaixaPrefixo{599, 601}, FaixaPrefixo{603, 604}, FaixaPrefixo{608, 609},
    FaixaPrefixo{611, 611}, FaixaPrefixo{613, 613}, FaixaPrefixo{615, 616}, FaixaPrefixo{618, 629},
    FaixaPrefixo{640, 649}, FaixaPrefixo{690, 709}, FaixaPrefixo{729, 746}, FaixaPrefixo{750, 750},
    FaixaPrefixo{754, 755}, FaixaPrefixo{759, 771}, FaixaPrefixo{773, 773}, FaixaPrefixo{775, 775},
    FaixaPrefixo{777, 780}, FaixaPrefixo{784, 784}, FaixaPrefixo{786, 786}, FaixaPrefixo{789, 790},
    FaixaPrefixo{800, 850}, FaixaPrefixo{858, 860}, FaixaPrefixo{865, 865}, FaixaPrefixo{867, 880},
    FaixaPrefixo{884, 885}, FaixaPrefixo{888, 888}, FaixaPrefixo{890, 890}, FaixaPrefixo{893, 893},
    FaixaPrefixo{896, 896}, FaixaPrefixo{899, 919}, FaixaPrefixo{930, 951}, FaixaPrefixo{955, 955},
    FaixaPrefixo{958, 958}, FaixaPrefixo{960, 969}, FaixaPrefixo{977, 984}, FaixaPrefixo{990, 999},
};

QString texto(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// Needs a text that is not empty, since front and back are read without a test; validarEmail turns
// away anything under 8 characters before calling it.
bool emailValido(const QString& e)
{
    static const QString proibidos =
        QStringLiteral(" àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*,;:\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³");
    const qsizetype arroba = e.indexOf(u'@');
    // Exactly one "@" is allowed: the second search starts just after the first hit and must find
    // nothing.
    if (arroba < 0 || e.indexOf(u'@', arroba + 1) >= 0)
        return false;
    if (!e.contains(u'.') || e.contains(QStringLiteral("..")))
        return false;
    const QChar primeiro = e.front();
    const QChar ultimo = e.back();
    if (primeiro == u'.' || primeiro == u'@' || ultimo == u'.' || ultimo == u'@')
        return false;
    // Both neighbours exist, because the test above has already refused an "@" in first or last
    // place.
    if (e.at(arroba - 1) == u'.' || e.at(arroba + 1) == u'.')
        return false;
    // The point found earlier may stand before the "@", so the part after it needs a point of its
    // own.
    if (e.indexOf(u'.', arroba + 1) < 0)
        return false;
    for (QChar c : e)
        if (proibidos.contains(c))
            return false;
    return true;
}

// Splits at one separator; a piece that opens with a double quote runs to the closing quote.
QStringList dividirEmails(const QString& texto, QChar separador)
{
    QStringList partes;
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n) {
        QString parte;
        // A separator inside quotes does not split: "a;b";c gives the pieces a;b and c, with the
        // quotes dropped.
        if (texto.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (texto.at(i) == u'"') {
                    // Two quotes in a row inside a quoted piece stand for one literal quote and do
                    // not close it.
                    if (i + 1 < n && texto.at(i + 1) == u'"') {
                        parte += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                parte += texto.at(i++);
            }
        } else {
            while (i < n && texto.at(i) != separador)
                parte += texto.at(i++);
        }
        partes << parte;
        // A separator at the very end still opens a last, empty piece, so "a;" gives two pieces
        // and ValidarEmails checks the empty one as well.
        if (i < n && texto.at(i) == separador) {
            ++i;
            if (i == n)
                partes << QString();
        }
    }
    return partes;
}

} // namespace

void TZUDaValidador::setDocumento(const QString& documento)
{
    // The same text again keeps the message and digits of the last Validar; a new text discards
    // them, so an old result cannot be taken for the new document.
    if (documento == m_documento)
        return;
    m_documento = documento;
    m_msgErro = QStringLiteral("Função Validar não foi chamada");
    m_digitoCalculado.clear();
    // Cleaned with the TipoDocto and IgnorarChar in force now; Validar cleans again, so later
    // changes to them still count there.
    m_doctoValidado = limpar();
}

QString TZUDaValidador::limpar() const
{
    // An address keeps its case and inner characters, since a point or dash listed in IgnorarChar
    // may be part of it.
    if (TipoDocto == TZUDaValTipoDocto::docEmail)
        return m_documento.trimmed();
    QString r;
    // With point and dash in IgnorarChar, "123.456.789-09" becomes "12345678909". Upper case
    // matters for the letters that CNPJ and plates may hold.
    for (QChar c : m_documento)
        if (!IgnorarChar.contains(c))
            r += c.toUpper();
    return r.trimmed();
}

void TZUDaValidador::ajustar(int tamanho)
{
    // Puts back leading zeros lost in a numeric field: "191" at size 11 becomes "00000000191". A
    // longer text is cut to its first characters, so the length test that follows passes for it as
    // well.
    if (AjustarTamanho)
        m_doctoValidado = zerosEsquerda(m_doctoValidado, tamanho);
}

// m_digitoCalculado must be filled before the call, because the optional suffix ends with it.
void TZUDaValidador::falhaDigito(const QString& mensagem, const QString& sufixo)
{
    m_msgErro = mensagem;
    if (ExibeDigitoCorreto)
        m_msgErro += sufixo + m_digitoCalculado;
}

bool TZUDaValidador::Validar()
{
    using enum TZUDaValTipoDocto;
    // The last outcome is cleared first, as an empty m_msgErro is what tells the code below that
    // no check has failed.
    m_msgErro.clear();
    m_digitoCalculado.clear();
    m_doctoValidado = limpar();

    if (m_doctoValidado.isEmpty()) {
        // An allowed empty document leaves at once, without a call to OnMsgErro and with no check
        // run.
        if (PermiteVazio)
            return true;
        // Setting the message is enough to skip the switch, and the failure then takes the common
        // way out below.
        m_msgErro = nomeTipo(TipoDocto) + QStringLiteral(" não pode ser vazio.");
    }

    if (m_msgErro.isEmpty()) {
        switch (TipoDocto) {
        case docCPF: validarCPF(); break;
        case docCNPJ: validarCNPJ(); break;
        case docUF: validarUF(); break;
        case docInscEst: validarInscEst(); break;
        case docNumCheque: validarNumCheque(); break;
        case docPIS: validarPIS(); break;
        case docCEP: validarCEP(); break;
        case docCartaoCredito: validarCartaoCredito(); break;
        case docSuframa: validarSuframa(); break;
        case docGTIN: validarGTIN(); break;
        case docRenavam: validarRenavam(); break;
        case docEmail: validarEmail(); break;
        case docCNH: validarCNH(); break;
        case docPrefixoGTIN: validarPrefixoGTIN(); break;
        case docCAEPF: validarCAEPF(); break;
        case docPlacaMercosul: validarPlacaMercosul(); break;
        case docCNS: validarCNS(); break;
        // An unknown type is an error of the calling code, so it throws whatever RaiseExcept says
        // and without calling OnMsgErro.
        default: throw EZUDaException(QStringLiteral("Tipo de documento informado inválido!"));
        }
    }

    if (m_msgErro.isEmpty())
        return true;
    // The callback runs before the throw, so a caller that wants exceptions still gets the message
    // through it.
    if (OnMsgErro)
        OnMsgErro(m_msgErro);
    if (RaiseExcept)
        throw EZUDaException(m_msgErro);
    return false;
}

void TZUDaValidador::validarCPF()
{
    ajustar(11);
    const QString& doc = m_doctoValidado;
    if (doc.size() != 11 || !soDigitos(doc)) {
        m_msgErro = QStringLiteral("CPF deve ter 11 dígitos. (Apenas números)");
        return;
    }
    if (repetido(doc)) {
        m_msgErro = QStringLiteral("CPF inválido !");
        return;
    }
    // Only the outer multipliers: a MultiplicadorAtual set by the caller is honoured.
    m_modulo.MultiplicadorInicial = 2;
    m_modulo.MultiplicadorFinal = 11;
    m_modulo.FormulaDigito = TZUDaCalcDigFormula::frModulo11;
    // The nine base digits give the first check digit. By the CPF rule 111444777 has the weighted
    // sum 162; 162 mod 11 is 8, and 11 - 8 gives 3.
    m_modulo.Documento = doc.left(9);
    m_modulo.Calcular();
    const QString d1 = QString::number(m_modulo.DigitoFinal());
    // The second digit is worked out over the base plus the calculated first digit, not the typed
    // one. With 1114447773 the sum is 204, the remainder 6 and the digit 5, so the pair is 35.
    m_modulo.Documento = doc.left(9) + d1;
    m_modulo.Calcular();
    m_digitoCalculado = d1 + QString::number(m_modulo.DigitoFinal());
    if (m_digitoCalculado != doc.mid(9, 2))
        falhaDigito(QStringLiteral("CPF inválido."), QStringLiteral(".. Dígito calculado: "));
}

void TZUDaValidador::validarCNPJ()
{
    ajustar(14);
    const QString& doc = m_doctoValidado;
    // Letters are let through for the alphanumeric CNPJ. One in the last two places still fails,
    // since the calculated pair there holds only digits.
    if (doc.size() != 14 || !soLetrasEDigitos(doc)) {
        m_msgErro = QStringLiteral("CNPJ deve ter 14 dígitos. (Apenas letras e números)");
        return;
    }
    // A row of zeros has a weighted sum of 0 and check digits 00, so it would pass the calculation
    // and has to be refused here.
    if (doc == QString(14, u'0')) {
        m_msgErro = QStringLiteral("CNPJ inválido.");
        return;
    }
    // The calculator may still hold the multipliers or formula of another document type checked
    // with the same object.
    m_modulo.CalculoPadrao();
    m_modulo.Documento = doc.left(12);
    m_modulo.Calcular();
    const QString d1 = QString::number(m_modulo.DigitoFinal());
    m_modulo.Documento = doc.left(12) + d1;
    m_modulo.Calcular();
    m_digitoCalculado = d1 + QString::number(m_modulo.DigitoFinal());
    if (m_digitoCalculado != doc.mid(12, 2))
        falhaDigito(QStringLiteral("CNPJ inválido."), QStringLiteral(".. Digito calculado: "));
}

void TZUDaValidador::validarUF()
{
    if (!ie::ufValida(m_doctoValidado))
        m_msgErro = QStringLiteral("UF inválido: ") + m_doctoValidado;
}

void TZUDaValidador::validarInscEst()
{
    // Complemento carries the state here. The rules return message, digits and document text
    // together, and m_doctoValidado takes over their version of the text.
    const ie::Resultado r = ie::validar(m_doctoValidado, Complemento, AjustarTamanho, ExibeDigitoCorreto);
    m_msgErro = r.msgErro;
    m_digitoCalculado = r.digitoCalculado;
    m_doctoValidado = r.documento;
}

void TZUDaValidador::validarNumCheque()
{
    const QString& doc = m_doctoValidado;
    if (!soDigitos(doc)) {
        m_msgErro = QStringLiteral("Digite apenas os números do Cheque");
        return;
    }
    m_modulo.CalculoPadrao();
    // No fixed length is asked for: the last digit is the check digit and the digits before it are
    // the base.
    m_modulo.Documento = doc.left(doc.size() - 1);
    m_modulo.Calcular();
    m_digitoCalculado = QString::number(m_modulo.DigitoFinal());
    if (m_digitoCalculado != doc.right(1))
        falhaDigito(QStringLiteral("Número de Cheque inválido."), QStringLiteral(".. Dígito correto: "));
}

void TZUDaValidador::validarPIS()
{
    ajustar(11);
    const QString& doc = m_doctoValidado;
    if (doc.size() != 11 || !soDigitos(doc)) {
        m_msgErro = QStringLiteral("PIS deve ter 11 dígitos. (Apenas números)");
        return;
    }
    m_modulo.CalculoPadrao();
    // Set after CalculoPadrao, so that the PIS formula is the one in force when Calcular runs.
    m_modulo.FormulaDigito = TZUDaCalcDigFormula::frModulo10PIS;
    m_modulo.Documento = doc.left(10);
    m_modulo.Calcular();
    m_digitoCalculado = QString::number(m_modulo.DigitoFinal());
    if (m_digitoCalculado != doc.mid(10, 1))
        falhaDigito(QStringLiteral("PIS inválido."), QStringLiteral(".. Dígito calculado: "));
}

void TZUDaValidador::validarCEP()
{
    m_doctoValidado = m_doctoValidado.trimmed();
    ajustar(8);
    const QString& doc = m_doctoValidado;
    if (doc.size() != 8 || !soDigitos(doc)) {
        m_msgErro = QStringLiteral("CEP deve ter 8 dígitos. (Apenas números)");
        return;
    }
    // The normalised state is written back to Complemento, so the caller sees it changed; the
    // comparison with the table below relies on that form.
    Complemento = ie::normalizarUF(Complemento);
    if (!Complemento.isEmpty() && !ie::ufValida(Complemento)) {
        m_msgErro = QStringLiteral("UF inválido: ") + Complemento;
        return;
    }
    for (const FaixaCEP& f : kFaixasCEP) {
        // Text order equals number order here because both sides have eight digits. "20500000"
        // passes with RJ or no state; with SP it matches no range and ends in the message for that
        // state.
        if (doc >= texto(f.de) && doc <= texto(f.ate) && (Complemento.isEmpty() || Complemento == texto(f.uf)))
            return;
    }
    m_msgErro = Complemento.isEmpty() ? QStringLiteral("CEP inválido !")
                                      : QStringLiteral("CEP inválido para ") + Complemento + QStringLiteral(" !");
}

void TZUDaValidador::validarCartaoCredito()
{
    const QString& doc = m_doctoValidado;
    if (!soDigitos(doc)) {
        m_msgErro = QStringLiteral("Cartão deve ter apenas Números");
        return;
    }
    int soma = 0;
    int peso = 2;
    for (qsizetype i = 0; i < doc.size() - 1; ++i) {
        const int produto = digito(doc, i) * peso;
        // A product above 9 adds its two digits: 8 * 2 = 16 adds 1 + 6 = 7.
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    // The outer remainder turns 10 into 0: a sum of 67 gives 3, and a sum of 70 gives 0.
    m_digitoCalculado = QString::number((10 - soma % 10) % 10);
    if (m_digitoCalculado != doc.right(1))
        falhaDigito(QStringLiteral("Numero do Cartão Inválido."), QStringLiteral(".. Dígito calculado: "));
}

void TZUDaValidador::validarSuframa()
{
    const QString& doc = m_doctoValidado;
    if (doc.size() <= 8 || !soDigitos(doc)) {
        m_msgErro = QStringLiteral("Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)");
        return;
    }
    m_modulo.CalculoPadrao();
    // The first eight digits are the base and the ninth is the check digit, hence the minimum of
    // nine above.
    m_modulo.Documento = doc.left(8);
    m_modulo.Calcular();
    m_digitoCalculado = QString::number(m_modulo.DigitoFinal());
    if (m_digitoCalculado != doc.mid(8, 1))
        falhaDigito(QStringLiteral("Número SUFRAMA inválido."), QStringLiteral(" Dígito calculado: "));
}

void TZUDaValidador::validarGTIN()
{
    const QString& doc = m_doctoValidado;
    if (!soDigitos(doc)) {
        m_msgErro = QStringLiteral("Código GTIN inválido, o código GTIN deve conter somente números.");
        return;
    }
    const qsizetype n = doc.size();
    if (n != 8 && n != 12 && n != 13 && n != 14) {
        m_msgErro = QStringLiteral("Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.");
        return;
    }
    // Padding the base to 13 digits lets one weight pattern serve the four lengths, as the last
    // base digit then always has weight 3. For 12345670 the base is 0000001234567, the sum 3 + 2 +
    // 9 + 4 + 15 + 6 + 21 = 60 and the check digit 0.
    const QString base = zerosEsquerda(doc.left(n - 1), 13);
    int soma = 0;
    for (qsizetype i = 0; i < 13; ++i)
        soma += digito(base, i) * (i % 2 == 0 ? 3 : 1);
    m_digitoCalculado = QString::number((10 - soma % 10) % 10);
    if (m_digitoCalculado != doc.right(1))
        falhaDigito(QStringLiteral("Código GTIN inválido."), QStringLiteral(" Dígito calculado: "));
}

void TZUDaValidador::validarRenavam()
{
    ajustar(11);
    const QString& doc = m_doctoValidado;
    if (doc.size() != 11 || !soDigitos(doc)) {
        m_msgErro = QStringLiteral("RENAVAM deve ter 11 dígitos. (Apenas números)");
        return;
    }
    constexpr int pesos[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 10; ++i)
        soma += digito(doc, i) * pesos[i];
    // Multiplying by 10 before the remainder gives the same as 11 minus the remainder of the sum.
    // The base 0000000001 has the sum 2, and 20 mod 11 is 9; a sum of 12 gives 120 mod 11 = 10,
    // which is written as 0.
    int dv = (soma * 10) % 11;
    if (dv == 10)
        dv = 0;
    m_digitoCalculado = QString::number(dv);
    if (m_digitoCalculado != doc.mid(10, 1))
        falhaDigito(QStringLiteral("RENAVAM inválido."), QStringLiteral(".. Dígito calculado: "));
}

void TZUDaValidador::validarEmail()
{
    // The address as typed: a blank around it is an error of its own.
    const QString& e = m_documento;
    if (e.isEmpty())
        m_msgErro = QStringLiteral("e-mail não pode ser vazio!");
    else if (e.size() < 8)
        m_msgErro = QStringLiteral("e-mail não pode conter menos do que 8 caracteres!");
    else if (!emailValido(e))
        m_msgErro = QStringLiteral("e-mail inválido!");
}

void TZUDaValidador::validarCNH()
{
    const QString& doc = m_doctoValidado;
    // ajustar is not called for this type, so a short number is refused even when AjustarTamanho
    // is set.
    if (doc.size() != 11 || !soDigitos(doc)) {
        m_msgErro = QStringLiteral("C.N.H. deve ter 11 dígitos. (Apenas números)");
        return;
    }
    if (repetido(doc)) {
        m_msgErro = QStringLiteral("C.N.H. não deve conter números repetidos !");
        return;
    }
    int s1 = 0;
    int s2 = 0;
    for (int i = 0; i < 9; ++i) {
        // One pass builds two sums over the same nine digits, with weights 9 down to 1 for the
        // first check digit and 1 up to 9 for the second. For 123456789 they are 165 and 285, with
        // remainders 0 and 10, so the pair is 00.
        s1 += digito(doc, i) * (9 - i);
        s2 += digito(doc, i) * (i + 1);
    }
    int dv1 = s1 % 11;
    int ajuste = 0;
    // A first remainder of 10 has no single digit: it becomes 0 and takes 2 off the second one. If
    // the second remainder is 5, its digit is 3; if it is 1, the result is -1, then 10 after
    // adding 11, and finally 0.
    if (dv1 == 10) {
        dv1 = 0;
        ajuste = -2;
    }
    int dv2 = s2 % 11 + ajuste;
    if (dv2 < 0)
        dv2 += 11;
    if (dv2 > 9)
        dv2 = 0;
    if (QString::number(dv1) + QString::number(dv2) != doc.mid(9, 2))
        m_msgErro = QStringLiteral("C.N.H. Inválida !!");
}

void TZUDaValidador::validarPrefixoGTIN()
{
    // The prefix means something only in a well-formed code, so the full GTIN check runs first and
    // its message stays.
    validarGTIN();
    if (!m_msgErro.isEmpty())
        return;
    const QString doc = zerosEsquerda(m_doctoValidado.trimmed(), 14);
    // At 14 digits the prefix starts after the first digit, which is a padding zero or the leading
    // digit of a GTIN-14. Six leading zeros point to a GTIN-8, whose prefix starts right after
    // them: 00000012345670 gives 123, while 07890000000000 gives 789.
    const int prefixo = doc.left(6).toInt() != 0 ? doc.mid(1, 3).toInt() : doc.mid(6, 3).toInt();
    for (const FaixaPrefixo& f : kPrefixosGTIN)
        if (prefixo >= f.de && prefixo <= f.ate)
            return;
    m_msgErro = QStringLiteral("Prefixo \"%1\" do GTIN \"%2\" informado inválido").arg(prefixo).arg(m_documento);
}

void TZUDaValidador::validarCAEPF()
{
    ajustar(14);
    const QString& doc = m_doctoValidado;
    if (doc.size() != 14 || !soDigitos(doc)) {
        m_msgErro = QStringLiteral("CAEPF deve ter 14 dígitos. (Apenas números)");
        return;
    }
    if (doc == QString(14, u'0')) {
        m_msgErro = QStringLiteral("CAEPF inválido.");
        return;
    }
    m_modulo.CalculoPadrao();
    m_modulo.Documento = doc.left(12);
    m_modulo.Calcular();
    const int d1 = m_modulo.DigitoFinal();
    m_modulo.Documento = doc.left(12) + QString::number(d1);
    m_modulo.Calcular();
    const int d2 = m_modulo.DigitoFinal();
    // The CAEPF pair is the two calculated digits read as one number, plus 12, wrapped at 100: 9
    // and 5 give 95 + 12 = 107, so 7.
    int v = d1 * 10 + d2 + 12;
    if (v >= 100)
        v -= 100;
    // Padded to two places, because 7 has to compare as "07" with the two characters of the
    // document.
    m_digitoCalculado = QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    if (m_digitoCalculado != doc.mid(12, 2))
        falhaDigito(QStringLiteral("CAEPF inválido."), QStringLiteral(".. Digito calculado: "));
}

void TZUDaValidador::validarPlacaMercosul()
{
    const QString& doc = m_doctoValidado;
    // Only length and character set are tested, so AAA1234 and AAA1A23 both pass.
    if (doc.size() != 7 || !soLetrasEDigitos(doc))
        m_msgErro = QStringLiteral("Placa deve ter 7 dígitos. (Somente letras e números)");
}

void TZUDaValidador::validarCNS()
{
    ajustar(15);
    const QString& doc = m_doctoValidado;
    const QString invalido = QStringLiteral("O número do Cartão Nacional do SUS informado é inválido!");
    if (doc.size() != 15) {
        m_msgErro = QStringLiteral("O número do Cartão Nacional do SUS deve ter 15 dígitos");
        return;
    }
    const QChar primeiro = doc.at(0);
    // The first digit selects the rule: 1 or 2 means a number rebuilt from its first eleven
    // digits, while 7, 8 or 9 means one checked as a whole.
    if (primeiro == u'1' || primeiro == u'2') {
        m_modulo.MultiplicadorInicial = 5;
        m_modulo.MultiplicadorFinal = 15;
        m_modulo.FormulaDigito = TZUDaCalcDigFormula::frModulo11;
        m_modulo.Documento = doc.left(11);
        m_modulo.Calcular();
        const int s = m_modulo.SomaDigitos();
        // A remainder of 1 would need the check digit 10. The filler then changes from 000 to 001,
        // whose 1 has weight 2, so the sum grows by 2: the remainder becomes 3 and the digit 11 -
        // 3 = 8.
        const QString esperado = (s % 11 == 1)
                                     ? doc.left(11) + QStringLiteral("001") + QString::number(11 - (s + 2) % 11)
                                     : doc.left(11) + QStringLiteral("000") + QString::number(m_modulo.DigitoFinal());
        if (doc != esperado)
            m_msgErro = invalido;
    } else if (primeiro == u'7' || primeiro == u'8' || primeiro == u'9') {
        m_modulo.MultiplicadorInicial = 1;
        m_modulo.MultiplicadorFinal = 15;
        m_modulo.FormulaDigito = TZUDaCalcDigFormula::frModulo11;
        m_modulo.Documento = doc;
        m_modulo.Calcular();
        // There is no digit to compare here: the weighted sum of all fifteen digits, the last one
        // included, must divide by 11.
        if (m_modulo.ModuloFinal() != 0)
            m_msgErro = invalido;
    } else {
        m_msgErro = invalido;
    }
}

QString TZUDaValidador::Formatar() const
{
    using enum TZUDaValTipoDocto;
    // Works from the document as set, not from m_doctoValidado, so it needs no Validar first and
    // shows no zeros added by ajustar. Nothing is checked, and types without a mask come back
    // merely cleaned.
    const QString doc = limpar();
    switch (TipoDocto) {
    case docCPF: return FormatarCPF(doc);
    case docCNPJ: return FormatarCNPJ(doc);
    case docInscEst: return FormatarIE(doc, Complemento);
    case docNumCheque: return FormatarCheque(doc);
    case docPIS: return FormatarPIS(doc);
    case docCEP: return FormatarCEP(doc);
    case docSuframa: return FormatarSUFRAMA(doc);
    case docCAEPF: return FormatarCAEPF(doc);
    case docPlacaMercosul: return FormatarPlaca(doc);
    default: return doc;
    }
}

QString ValidarDocumento(TZUDaValTipoDocto tipo, const QString& documento, const QString& complemento)
{
    TZUDaValidador v;
    // The type goes in before the document because setDocumento already cleans by type.
    v.TipoDocto = tipo;
    v.setDocumento(documento);
    v.Complemento = complemento;
    v.Validar();
    return v.MsgErro();
}

QString ValidarCPF(const QString& documento) { return ValidarDocumento(TZUDaValTipoDocto::docCPF, documento); }
QString ValidarCNPJ(const QString& documento) { return ValidarDocumento(TZUDaValTipoDocto::docCNPJ, documento); }
QString ValidarGTIN(const QString& documento) { return ValidarDocumento(TZUDaValTipoDocto::docGTIN, documento); }
QString ValidarUF(const QString& documento) { return ValidarDocumento(TZUDaValTipoDocto::docUF, documento); }

QString ValidarPrefixoGTIN(const QString& documento)
{
    return ValidarDocumento(TZUDaValTipoDocto::docPrefixoGTIN, documento);
}

QString ValidarIE(const QString& documento, const QString& uf)
{
    return ValidarDocumento(TZUDaValTipoDocto::docInscEst, documento, uf);
}

QString ValidarEmails(const QString& emails)
{
    QChar separador;
    // The first of the three separators found in the text, in this order, is the only one used.
    // With "a;b,c" the split is at ";" and the piece "b,c" fails, since a comma is not allowed in
    // an address.
    for (QChar s : {QChar(u';'), QChar(u','), QChar(u'|')}) {
        if (emails.contains(s)) {
            separador = s;
            break;
        }
    }
    if (separador.isNull())
        return ValidarDocumento(TZUDaValTipoDocto::docEmail, emails);
    // Stops at the first bad address and returns its message. A blank after a separator stays in
    // the piece, and validarEmail refuses it.
    for (const QString& parte : dividirEmails(emails, separador)) {
        const QString msg = ValidarDocumento(TZUDaValTipoDocto::docEmail, parte);
        if (!msg.isEmpty())
            return msg;
    }
    return {};
}

QString ValidarCNPJouCPF(const QString& documento)
{
    qsizetype n = 0;
    for (QChar c : documento)
        if (ehDigito(c) || ehLetra(c))
            ++n;
    // Letters count as well, so that an alphanumeric CNPJ reaches its own check. Fourteen
    // characters go to CNPJ; eleven or fewer go to CPF, which also words the message for a text
    // that is too short.
    return n > 11 ? ValidarCNPJ(documento) : ValidarCPF(documento);
}

QString NumeroCNPJouCPFValido(const QString& documento)
{
    QString numero;
    for (QChar c : documento)
        if (ehDigito(c) || ehLetra(c))
            numero += c;
    // Gives the text without punctuation, or an empty string when the check fails. Letters keep
    // the case they were typed in, though the check itself sees them in upper case.
    return ValidarCNPJouCPF(numero).isEmpty() ? numero : QString();
}

QString CalcularDigitoModulo11(const QString& digitos, int multiplicadorInicial, int multiplicadorFinal)
{
    // A calculator of its own keeps these multipliers away from those of a validator.
    TZUDaCalcDigito calc;
    calc.MultiplicadorInicial = multiplicadorInicial;
    calc.MultiplicadorFinal = multiplicadorFinal;
    calc.FormulaDigito = TZUDaCalcDigFormula::frModulo11;
    calc.Documento = digitos;
    calc.Calcular();
    return QString::number(calc.DigitoFinal());
}

QString FormatarDocumento(TZUDaValTipoDocto tipo, const QString& documento)
{
    TZUDaValidador v;
    v.TipoDocto = tipo;
    v.setDocumento(documento);
    return v.Formatar();
}

} // namespace kiv::fiscal
