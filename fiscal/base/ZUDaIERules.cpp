/*
 * Validates state registrations against a table that gives each UF its length, character pattern
 * and check-digit arithmetic. The flow in validar is: normalise the UF, screen the characters,
 * pick the first matching row, apply the UF's exceptions to local copies, then check length,
 * pattern and digits. Patterns, weights and the padded number are all counted from the right,
 * which lets forms of different lengths share the same weight rows. Failures are reported as text
 * in the result, and an empty message means valid.
 */
#include "fiscal/base/ZUDaIERules.h"

#include <array>
#include <string_view>

namespace kiv::fiscal::ie {

namespace {

// Longest registration in the table. Weight rows, expanded patterns and the padded number all have
// this many positions.
constexpr int kPosicoes = 14;

// Row r, column k-1: weight of the k-th character counted from the right.
constexpr int kPesos[14][kPosicoes] = {
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6},
    {0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5},
    {2, 0, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6},
    {0, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0},
    {0, 2, 3, 4, 5, 6, 7, 0, 0, 8, 9, 0, 0, 0},
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5},
    {0, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7, 8},
    {0, 0, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7},
    {0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 1, 2, 1, 0},
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2, 3, 0},
    {0, 0, 0, 0, 10, 8, 7, 6, 5, 4, 3, 1, 0, 0},
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, 3, 0, 0},
    {0, 0, 2, 3, 4, 5, 6, 7, 8, 3, 4, 5, 6, 7},
};

// Which form of a UF's registration a row describes; a UF's rows are tried in order.
enum class Quando { Sempre, Tamanho9, Tamanho11, Tamanho14, ComecaComP, Demais };

// What a UF does besides its row:
//   BA  shorter registrations padded to 9; modulus 10 or 11 by the second character
//   MT  nine characters padded to 11
//   AP  other parameters by range of the number
//   GO  prefix 10, 11, 15 or 20 to 29; a range in which a digit of 10 becomes 1
//   TO  eleven-digit form: the type in characters 3 and 4 is 01, 02, 03 or 99
enum class Especial { Nenhum, BA, MT, AP, GO, TO };

// `letras` switches steps in calcularDigito: A adds the tens of each product, B multiplies the sum
// by ten, C adds a constant, E subtracts the remainder from the modulus. Without E, as with "D" or
// "BD", the remainder itself is the digit.
struct Digito {
    std::string_view letras; // "A", "B", "C", "D", "E" as in the rule
    int modulo;
    int linha; // weight row, 1-based; 0: no such digit
};

// The usual rule: weights 2 to 9 from the right, modulus 11, digit = 11 minus the remainder.
constexpr Digito kPadrao{"E", 11, 1};
// Row 0 marks a form with a single check digit; validar stops before using it as an index.
constexpr Digito kSem{"", 0, 0};

// One form of a UF's registration. A new row must keep `tamanho` equal to the number of pattern
// entries, or the static_assert below fails.
struct Regra {
    std::string_view uf;
    Quando quando;
    int tamanho;
    // Position entries from the left, blank-separated; "entry*n" repeats an entry n times.
    // 0-9 any digit, DVX/DVY the check digits, a-b a range, a,b,c a list, else that character.
    std::string_view padrao;
    // Calculated for DVX, before dv2 for DVY, whatever their order in the pattern. In BA the DVX
    // stands last and its value enters the sum for DVY.
    Digito dv1;
    Digito dv2;
    // The digit to use when the calculation gives 10, which has no single character; `valor11`
    // does the same for 11.
    int valor10;
    int valor11;
    Especial especial;
};

// Order matters within a UF: a Demais row matches whatever reaches it, so it must follow the rows
// with a specific condition.
constexpr std::array kRegras{
    Regra{"AC", Quando::Tamanho9, 9, "0 1 0-9*6 DVX", kPadrao, kSem, 0, 0, Especial::Nenhum},
    Regra{"AC", Quando::Demais, 13, "0 1 0-9*9 DVX DVY", {"E", 11, 2}, kPadrao, 0, 0, Especial::Nenhum},
    Regra{"AL", Quando::Sempre, 9, "2 4 0-9*6 DVX", {"BD", 11, 1}, kSem, 0, 0, Especial::Nenhum},
    Regra{"AP", Quando::Sempre, 9, "0 3 0-9*6 DVX", {"CE", 11, 1}, kSem, 0, 0, Especial::AP},
    Regra{"AM", Quando::Sempre, 9, "0-9*8 DVX", kPadrao, kSem, 0, 0, Especial::Nenhum},
    Regra{"BA", Quando::Sempre, 9, "0-9*7 DVY DVX", {"E", 11, 2}, {"E", 11, 3}, 0, 0, Especial::BA},
    Regra{"CE", Quando::Sempre, 9, "0 0-9*7 DVX", kPadrao, kSem, 0, 0, Especial::Nenhum},
    Regra{"DF", Quando::Sempre, 13, "0 7,8 0-9*9 DVX DVY", {"E", 11, 2}, kPadrao, 0, 0, Especial::Nenhum},
    Regra{"ES", Quando::Sempre, 9, "0-9*8 DVX", kPadrao, kSem, 0, 0, Especial::Nenhum},
    Regra{"GO", Quando::Sempre, 9, "1,2 0-9*7 DVX", kPadrao, kSem, 0, 0, Especial::GO},
    Regra{"MA", Quando::Sempre, 9, "1 2 0-9*6 DVX", kPadrao, kSem, 0, 0, Especial::Nenhum},
    Regra{"MT", Quando::Sempre, 11, "0-9*10 DVX", kPadrao, kSem, 0, 0, Especial::MT},
    Regra{"MS", Quando::Sempre, 9, "2,5 0,8 0-9*6 DVX", kPadrao, kSem, 0, 0, Especial::Nenhum},
    Regra{"MG", Quando::Sempre, 13, "0-9*11 DVX DVY", {"AE", 10, 10}, {"E", 11, 11}, 0, 0, Especial::Nenhum},
    Regra{"PA", Quando::Sempre, 9, "1,7 5,6,7,8,9 0-9*6 DVX", kPadrao, kSem, 0, 0, Especial::Nenhum},
    Regra{"PB", Quando::Sempre, 9, "0-9*8 DVX", kPadrao, kSem, 0, 0, Especial::Nenhum},
    Regra{"PR", Quando::Sempre, 10, "0-9*8 DVX DVY", {"E", 11, 9}, {"E", 11, 8}, 0, 0, Especial::Nenhum},
    Regra{"PE", Quando::Tamanho14, 14, "1 8 1-9 0-9*10 DVX", {"E", 11, 7}, kSem, 0, 1, Especial::Nenhum},
    Regra{"PE", Quando::Demais, 9, "0-9*7 DVX DVY", {"E", 11, 14}, {"E", 11, 7}, 0, 0, Especial::Nenhum},
    Regra{"PI", Quando::Sempre, 9, "0-9*8 DVX", kPadrao, kSem, 0, 0, Especial::Nenhum},
    Regra{"RJ", Quando::Sempre, 8, "1,7,8,9 0-9*6 DVX", {"E", 11, 8}, kSem, 0, 0, Especial::Nenhum},
    Regra{"RN", Quando::Tamanho9, 9, "2 0 0-9*6 DVX", {"BD", 11, 1}, kSem, 0, 0, Especial::Nenhum},
    Regra{"RN", Quando::Demais, 10, "2 0 0-9*7 DVX", {"BD", 11, 11}, kSem, 0, 0, Especial::Nenhum},
    Regra{"RS", Quando::Sempre, 10, "0-9*9 DVX", kPadrao, kSem, 0, 0, Especial::Nenhum},
    Regra{"RO", Quando::Tamanho9, 9, "1-9 0-9*7 DVX", {"E", 11, 4}, kSem, 0, 1, Especial::Nenhum},
    Regra{"RO", Quando::Demais, 14, "0-9*13 DVX", kPadrao, kSem, 0, 1, Especial::Nenhum},
    Regra{"RR", Quando::Sempre, 9, "2 4 0-9*6 DVX", {"D", 9, 5}, kSem, 0, 0, Especial::Nenhum},
    Regra{"SC", Quando::Sempre, 9, "0-9*8 DVX", kPadrao, kSem, 0, 0, Especial::Nenhum},
    Regra{"SE", Quando::Sempre, 9, "0-9*8 DVX", kPadrao, kSem, 0, 0, Especial::Nenhum},
    Regra{"SP", Quando::ComecaComP, 13, "P 0-9*8 DVX 0-9*3", {"D", 11, 12}, kSem, 0, 0, Especial::Nenhum},
    Regra{"SP", Quando::Demais, 12, "0-9*8 DVX 0-9*2 DVY", {"D", 11, 12}, {"D", 11, 13}, 0, 0, Especial::Nenhum},
    Regra{"TO", Quando::Tamanho11, 11, "2 9 0,9 1,2,3,9 0-9*6 DVX", {"E", 11, 6}, kSem, 0, 0, Especial::TO},
    Regra{"TO", Quando::Demais, 9, "0-9*8 DVX", kPadrao, kSem, 0, 0, Especial::Nenhum},
};

// Entry count of a pattern, to hold each row's pattern against its length at compile time.
constexpr int contarEntradas(std::string_view padrao)
{
    int total = 0;
    std::size_t i = 0;
    while (i < padrao.size()) {
        std::size_t fim = padrao.find(' ', i);
        if (fim == std::string_view::npos)
            fim = padrao.size();
        const std::string_view token = padrao.substr(i, fim - i);
        const std::size_t estrela = token.find('*');
        if (estrela == std::string_view::npos) {
            ++total;
        } else {
            // Reads the repeat count by hand, as it must run at compile time. "0 1 0-9*6 DVX"
            // counts 1 + 1 + 6 + 1 = 9.
            int n = 0;
            for (std::size_t j = estrela + 1; j < token.size(); ++j)
                n = n * 10 + (token[j] - '0');
            total += n;
        }
        i = fim + 1;
    }
    return total;
}

// Catches at build time a pattern that expandirPadrao would otherwise cut, or leave out of step
// with the length, without a word.
constexpr bool padroesConferem()
{
    for (const Regra& r : kRegras)
        if (contarEntradas(r.padrao) != r.tamanho || r.tamanho > kPosicoes)
            return false;
    return true;
}
static_assert(padroesConferem(), "an IE pattern does not match its length");

// The outer commas let each entry be found as ",XX,". EX is accepted as a UF but has no rule row,
// so validar ends with the length message for it.
constexpr std::string_view kUFs = ",AC,AL,AP,AM,BA,CE,DF,ES,GO,MA,MT,MS,MG,PA,PB,PR,PE,PI,RJ,RN,RS,RO,RR,SC,SP,SE,TO,EX,";

QString texto(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// Entries indexed from the right (0 is the last character).
std::array<QString, kPosicoes> expandirPadrao(std::string_view padrao)
{
    // "0 1 0-9*6 DVX" gives DVX at index 0, "0-9" at 1 to 6, "1" at 7 and "0" at 8. The remaining
    // indexes stay empty and stand for the padding.
    QStringList daEsquerda;
    for (const QString& token : texto(padrao).split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype estrela = token.indexOf(u'*');
        if (estrela < 0) {
            daEsquerda << token;
        } else {
            const int n = token.mid(estrela + 1).toInt();
            for (int i = 0; i < n; ++i)
                daEsquerda << token.left(estrela);
        }
    }
    std::array<QString, kPosicoes> r;
    for (qsizetype i = 0; i < daEsquerda.size() && i < kPosicoes; ++i)
        r[std::size_t(i)] = daEsquerda.at(daEsquerda.size() - 1 - i);
    return r;
}

// An empty entry accepts just the padding blank. Check-digit entries pass on any digit here, since
// their value is compared later, and the named entries are tested before the range, list and
// literal forms.
bool confere(QChar c, const QString& entrada)
{
    if (entrada.isEmpty())
        return c == u' ';
    if (entrada == u"0-9" || entrada == u"DVX" || entrada == u"DVY")
        return ehDigito(c);
    if (entrada.size() == 3 && entrada.at(1) == u'-')
        return c >= entrada.at(0) && c <= entrada.at(2);
    if (entrada.contains(u','))
        return entrada.split(u',').contains(QString(c));
    return entrada == QString(c);
}

// `doc14` must be exactly kPosicoes long and `d.linha` at least 1. With the usual rule,
// "060000015" sums 1*2 + 6*8 = 50, the remainder by 11 is 6, and 11 - 6 gives the digit 5. The
// check digit's own weight is 0, so it does not count.
int calcularDigito(const QString& doc14, const Digito& d, int valor10, int valor11)
{
    const QString letras = texto(d.letras);
    const int* pesos = kPesos[d.linha - 1];
    int soma = 0;
    int dezenas = 0;
    for (int k = 0; k < kPosicoes; ++k) {
        const QChar c = doc14.at(kPosicoes - 1 - k);
        // Skips the padding blanks and the P of some SP registrations.
        if (!ehDigito(c))
            continue;
        const int produto = c.digitValue() * pesos[k];
        soma += produto;
        // Under modulus 10 this equals adding the product's digits: 14 adds 14 + 1 = 15, which
        // leaves 5, the same as 1 + 4.
        if (letras.contains(u'A'))
            dezenas += produto / 10;
    }
    // The three steps exclude one another. Times ten modulo 11 gives the same as subtracting the
    // remainder from 11: a sum of 50 becomes 500, which leaves 5. For C the constant is 5, or 9
    // when `valor11` is 1.
    if (letras.contains(u'A'))
        soma += dezenas;
    else if (letras.contains(u'B'))
        soma *= 10;
    else if (letras.contains(u'C'))
        soma += 4 * valor11 + 5;

    const int resto = soma % d.modulo;
    // With E, a remainder of 0 yields the modulus itself and 1 yields one less, so under modulus
    // 11 the results 11 and 10 come from here and are replaced below.
    int digito = letras.contains(u'E') ? d.modulo - resto : resto;
    if (digito == 10)
        digito = valor10;
    else if (digito == 11)
        digito = valor11;
    return digito;
}

// Looks at the registration as typed, before any padding. Demais answers like Sempre and relies on
// its place in the table.
bool aplica(const Regra& r, const QString& doc)
{
    switch (r.quando) {
    case Quando::Sempre:
    case Quando::Demais: return true;
    case Quando::Tamanho9: return doc.size() == 9;
    case Quando::Tamanho11: return doc.size() == 11;
    case Quando::Tamanho14: return doc.size() == 14;
    case Quando::ComecaComP: return doc.startsWith(u'P');
    }
    return false;
}

} // namespace

bool ufValida(const QString& uf)
{
    // Whole entries only: a text such as "RS,RO" is no UF.
    return uf.size() == 2 && !uf.contains(u',') && texto(kUFs).contains(u',' + uf + u',');
}

// Removes blanks inside the text as well as around it, so " s p" becomes "SP".
QString normalizarUF(const QString& uf)
{
    QString r;
    for (const QChar c : uf)
        if (!c.isSpace())
            r.append(c.toUpper());
    return r;
}

// `documento` in the result is the number after padding or cutting, except on the early returns,
// which give it back as typed. `digitoCalculado` holds the last digit worked out, so after a digit
// mismatch it is the expected one.
Resultado validar(const QString& documento, const QString& ufDigitada, bool ajustarTamanho, bool exibeDigitoCorreto)
{
    const QString uf = normalizarUF(ufDigitada);
    Resultado res;
    QString doc = documento;
    res.documento = doc;

    // An exempt registration is accepted before the UF is looked at, so it passes even without
    // one.
    if (doc.trimmed().toUpper() == u"ISENTO")
        return res;
    if (uf.isEmpty()) {
        res.msgErro = QStringLiteral("Informe a UF no campo Complemento");
        return res;
    }
    if (!ufValida(uf)) {
        res.msgErro = QStringLiteral("UF inválido: ") + uf;
        return res;
    }
    // Separators are not stripped here and count as invalid characters. Requiring two characters
    // also lets the BA case below read the second one.
    bool caracteresOk = doc.size() >= 2 && (ehDigito(doc.at(0)) || doc.at(0) == u'P');
    for (qsizetype i = 1; caracteresOk && i < doc.size(); ++i)
        caracteresOk = ehDigito(doc.at(i));
    if (!caracteresOk) {
        res.msgErro = QStringLiteral("Caracteres inválidos na Inscrição Estadual");
        return res;
    }

    // Stays null for a listed UF without rows; `tamanho` is then 0 and the length check reports
    // the error.
    const Regra* regra = nullptr;
    for (const Regra& r : kRegras) {
        if (texto(r.uf) == uf && aplica(r, doc)) {
            regra = &r;
            break;
        }
    }

    int tamanho = 0;
    // Copies, because the special cases change modulus, letters and substitute values for this one
    // call while the table stays constant.
    Digito dv1 = kPadrao;
    Digito dv2 = kSem;
    int valor10 = 0;
    int valor11 = 0;
    std::array<QString, kPosicoes> entradas;
    if (regra) {
        tamanho = regra->tamanho;
        dv1 = regra->dv1;
        dv2 = regra->dv2;
        valor10 = regra->valor10;
        valor11 = regra->valor11;
        entradas = expandirPadrao(regra->padrao);

        switch (regra->especial) {
        case Especial::Nenhum: break;
        case Especial::BA: {
            if (doc.size() < 9)
                doc = QString(9 - doc.size(), u'0') + doc;
            // Read after padding, so it is the second of nine: "12345663" becomes "012345663", its
            // second character is 1 and the modulus is 10.
            const int modulo = QStringLiteral("0123458").contains(doc.at(1)) ? 10 : 11;
            dv1.modulo = modulo;
            dv2.modulo = modulo;
            break;
        }
        case Especial::MT:
            if (doc.size() == 9)
                doc = QStringLiteral("00") + doc;
            break;
        // The text comparison orders like numbers because the bounds and the registration are nine
        // digits. Setting `valor11` to 1 also raises the constant of letter C from 5 to 9; from
        // 030190230 on, letter E alone drops that constant.
        case Especial::AP:
            if (doc >= u"030170010" && doc <= u"030190229")
                valor11 = 1;
            else if (doc >= u"030190230")
                dv1.letras = "E";
            break;
        case Especial::GO: {
            bool ok = false;
            const int prefixo = doc.left(2).toInt(&ok);
            // Does not stop the validation: a later failure replaces this message, otherwise it
            // stands.
            if (!ok || !(prefixo == 10 || prefixo == 11 || prefixo == 15 || (prefixo >= 20 && prefixo <= 29)))
                res.msgErro = QStringLiteral("Prefixo IE Inválido 10 ou 11 / 20 a 29");
            if (doc >= u"101031050" && doc <= u"101199979")
                valor10 = 1;
            break;
        }
        // The array runs from the right, so index 7 of eleven characters is the fourth from the
        // left.
        case Especial::TO:
            // the type is a pair, which a per-character pattern cannot say: 0 takes 1 to 3, 9 only 9
            if (doc.size() == 11 && doc.at(2) == u'0')
                entradas[7] = QStringLiteral("1,2,3");
            else if (doc.size() == 11 && doc.at(2) == u'9')
                entradas[7] = QStringLiteral("9");
            break;
        }
    }

    // Comes after the row is chosen, as the target length depends on it. Short numbers get zeros
    // on the left; long ones lose their last characters.
    if (ajustarTamanho && tamanho > 0) {
        doc = doc.size() >= tamanho ? doc.left(tamanho) : QString(tamanho - doc.size(), u'0') + doc;
    }

    if (tamanho == 0 || doc.size() != tamanho) {
        res.msgErro = QStringLiteral("Tamanho inválido: Esperado %1 caracteres, mas foram digitados somente %2 caracteres.")
                          .arg(tamanho)
                          .arg(doc.size());
    } else {
        // Right-aligns the number so that its positions match the weights and the expanded
        // pattern; the blanks meet empty entries.
        const QString doc14 = QString(kPosicoes - doc.size(), u' ') + doc;
        QChar digitadoX;
        QChar digitadoY;
        bool padraoOk = true;
        // Counts down from the leftmost position, so the first mismatch from the left is the one
        // reported. `tamanho - i` is its 1-based place: with nine characters, i = 8 is character
        // 1.
        for (int i = kPosicoes - 1; i >= 0; --i) {
            const QChar c = doc14.at(kPosicoes - 1 - i);
            const QString& entrada = entradas[std::size_t(i)];
            if (!confere(c, entrada)) {
                res.msgErro = QStringLiteral("Dígito %1 deveria ser %2 ").arg(tamanho - i).arg(entrada);
                padraoOk = false;
                break;
            }
            if (entrada == u"DVX")
                digitadoX = c;
            else if (entrada == u"DVY")
                digitadoY = c;
        }

        if (padraoOk) {
            const Digito* digitos[] = {&dv1, &dv2};
            const QChar digitados[] = {digitadoX, digitadoY};
            // DVX goes first and a mismatch ends the loop, so by the time DVY is calculated the
            // typed DVX in its sum has been confirmed.
            for (int n = 0; n < 2; ++n) {
                if (n == 1 && dv2.linha <= 0)
                    break;
                const int digito = calcularDigito(doc14, *digitos[n], valor10, valor11);
                res.digitoCalculado = QString::number(digito);
                if (res.digitoCalculado != QString(digitados[n])) {
                    res.msgErro = QStringLiteral("Dígito verificador inválido.");
                    if (exibeDigitoCorreto)
                        res.msgErro += QStringLiteral(".. Calculado: ") + res.digitoCalculado;
                    break;
                }
            }
        }
    }

    res.documento = doc;
    // Errors found after the UF and character checks get this prefix; the early returns carry
    // their own complete text.
    if (!res.msgErro.isEmpty())
        res.msgErro = QStringLiteral("Insc.Estadual inválida para ") + uf + u' ' + res.msgErro;
    return res;
}

} // namespace kiv::fiscal::ie
