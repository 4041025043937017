#include "comun/basesprueba.h"

#include "store/basedelprograma.h"
#include "store/conexionqt.h"
#include "store/direccionbd.h"
#include "store/dialectosql.h"
#include "store/semejanza.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ConexionEnMotor : public ::testing::TestWithParam<Motor>
{
};

TEST_P(ConexionEnMotor, CamposPorNombreSinMayusculasNulosYFechasIguales)
{
    BaseDePrueba base(GetParam(), BaseDePrueba::Contenido::Esquema);
    Conexion &c = base.conexion();
    c.Ejecutar(QStringLiteral("Insert Into cceAsientos (AsiEmpresa, AsiEstado, AsiFechaAsiento, AsiFechaModificado, AsiLeyenda, AsiTipo)"
                              " Values (?, ?, ?, ?, ?, ?)"),
               {1, 1, Conexion::ValorFecha(QDate(2024, 2, 29)),
                Conexion::ValorFechaHora(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7, 123))), QStringLiteral("Apertura"),
                QVariant()});

    auto rs = c.Abrir(QStringLiteral("Select * From cceAsientos"));
    ASSERT_FALSE(rs->Fin());
    EXPECT_EQ(rs->Texto(QStringLiteral("asileyenda")), QStringLiteral("Apertura"));
    EXPECT_EQ(rs->Entero(QStringLiteral("ASIESTADO")), 1);
    EXPECT_TRUE(rs->EsNulo(QStringLiteral("AsiTipo")));
    EXPECT_EQ(rs->Fecha(QStringLiteral("AsiFechaAsiento")), QDate(2024, 2, 29));
    EXPECT_EQ(rs->FechaHora(QStringLiteral("AsiFechaModificado")), QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7, 123), Qt::UTC));
    EXPECT_THROW(rs->Entero(QStringLiteral("AsiTipo")), ErrorBaseDatos);          // NULL into a number
    EXPECT_THROW(rs->Campo(QStringLiteral("NoExiste")), ErrorBaseDatos);
    rs->MoverSiguiente();
    EXPECT_TRUE(rs->Fin());
    EXPECT_THROW(rs->MoverSiguiente(), ErrorBaseDatos);
}

TEST_P(ConexionEnMotor, ImportesConservanCuatroDecimales)
{
    BaseDePrueba base(GetParam(), BaseDePrueba::Contenido::Esquema);
    Conexion &c = base.conexion();
    c.Ejecutar(QStringLiteral("Insert Into genCotizacionesMoneda (CMoFecha, CMoMoneda, CMoCotizaEn, CMoTipoCotizacion, CMoCompra)"
                              " Values ('2024-01-02', 2, 1, 1, 38.1234)"));
    auto rs = c.Abrir(QStringLiteral("Select CMoCompra, 1/CMoCompra From genCotizacionesMoneda"));
    EXPECT_DOUBLE_EQ(rs->Numero(QStringLiteral("CMoCompra")), 38.1234);
    EXPECT_NEAR(QVariant(rs->Campo(1)).toDouble(), 1 / 38.1234, 1e-9);
}

TEST_P(ConexionEnMotor, TransaccionSinConfirmarNoDejaNada)
{
    BaseDePrueba base(GetParam(), BaseDePrueba::Contenido::Esquema);
    Conexion &c = base.conexion();
    {
        Transaccion tx(c);
        c.Ejecutar(QStringLiteral("Insert Into genLibros (LibCodigo, LibNombre) Values (1, 'Diario')"));
        EXPECT_THROW(c.Ejecutar(QStringLiteral("Insert Into genLibros (LibCodigo, LibNombre) Values (1, 'Otra vez')")),
                     ErrorBaseDatos);
    }
    auto rs = c.Abrir(QStringLiteral("Select Count(*) From genLibros"));
    EXPECT_EQ(QVariant(rs->Campo(0)).toInt(), 0);

    {
        Transaccion tx(c);
        c.Ejecutar(QStringLiteral("Insert Into genLibros (LibCodigo, LibNombre) Values (2, 'Compras')"));
        tx.Confirmar();
    }
    rs = c.Abrir(QStringLiteral("Select Count(*) From genLibros"));
    EXPECT_EQ(QVariant(rs->Campo(0)).toInt(), 1);
}

// A transaction inside another is a savepoint: undoing it keeps the outer work, even after
// an error of the engine inside it; nothing is written until the outermost one is confirmed.
TEST_P(ConexionEnMotor, TransaccionesAnidadas)
{
    BaseDePrueba base(GetParam(), BaseDePrueba::Contenido::Esquema);
    Conexion &c = base.conexion();
    auto libros = [&c] {
        QStringList nombres;
        for (auto rs = c.Abrir(QStringLiteral("Select LibNombre From genLibros Order By LibCodigo")); !rs->Fin(); rs->MoverSiguiente())
            nombres << rs->Texto(QStringLiteral("LibNombre"));
        return nombres;
    };
    {
        Transaccion afuera(c);
        c.Ejecutar(QStringLiteral("Insert Into genLibros (LibCodigo, LibNombre) Values (1, 'Diario')"));
        {
            Transaccion adentro(c);
            c.Ejecutar(QStringLiteral("Insert Into genLibros (LibCodigo, LibNombre) Values (2, 'Compras')"));
            EXPECT_THROW(c.Ejecutar(QStringLiteral("Insert Into genLibros (LibCodigo, LibNombre) Values (2, 'Otra vez')")),
                         ErrorBaseDatos);
        }
        {
            Transaccion adentro(c);
            c.Ejecutar(QStringLiteral("Insert Into genLibros (LibCodigo, LibNombre) Values (3, 'Ventas')"));
            adentro.Confirmar();
        }
        afuera.Confirmar();
    }
    EXPECT_EQ(libros(), (QStringList{QStringLiteral("Diario"), QStringLiteral("Ventas")}));
    {
        Transaccion afuera(c);
        {
            Transaccion adentro(c);
            c.Ejecutar(QStringLiteral("Insert Into genLibros (LibCodigo, LibNombre) Values (4, 'Caja')"));
            adentro.Confirmar();
        }
    }
    EXPECT_EQ(libros(), (QStringList{QStringLiteral("Diario"), QStringLiteral("Ventas")}));
}

TEST_P(ConexionEnMotor, ElMotorNumeraLasFilasNuevas)
{
    BaseDePrueba base(GetParam(), BaseDePrueba::Contenido::Esquema);
    Conexion &c = base.conexion();
    const QString sql = QStringLiteral("Insert Into cceAsientos (AsiEmpresa, AsiEstado, AsiFechaAsiento) Values (?, ?, ?)");
    const qint64 uno = c.Insertar(sql, {1, 0, Conexion::ValorFecha(QDate(2025, 1, 1))}, QStringLiteral("AsiID"));
    const qint64 dos = c.Insertar(sql, {1, 0, Conexion::ValorFecha(QDate(2025, 1, 2))}, QStringLiteral("AsiID"));
    EXPECT_GT(uno, 0);
    EXPECT_GT(dos, uno);
}

// The adapted texts must run on the engine and keep the suite's meaning: the latest entries
// by id, and the union's direct half ahead of the inverse one.
TEST_P(ConexionEnMotor, TextosConTopCorrenEnElMotor)
{
    BaseDePrueba base(GetParam(), BaseDePrueba::Contenido::Esquema);
    Conexion &c = base.conexion();
    for (int i = 1; i <= 12; ++i)
        c.Ejecutar(QStringLiteral("Insert Into cceAsientos (AsiEmpresa, AsiEstado, AsiFechaAsiento) Values (1, ?, '2025-01-01')"),
                   {i == 12 ? 9 : 1});
    auto rs = c.Abrir(QStringLiteral("Select AsiID From cceAsientos Where AsiID IN (Select Top 5 AsiID From cceAsientos"
                                     " Where AsiEmpresa = 1 And AsiEstado <> 9 Order By AsiID Desc) Order By AsiID"));
    QList<int> ids;
    for (; !rs->Fin(); rs->MoverSiguiente())
        ids << int(rs->Entero(QStringLiteral("AsiID")));
    EXPECT_EQ(ids, (QList<int>{7, 8, 9, 10, 11}));

    c.Ejecutar(QStringLiteral("Insert Into genCotizacionesMoneda (CMoFecha, CMoMoneda, CMoCotizaEn, CMoTipoCotizacion, CMoCompra, CMoVenta)"
                              " Values ('2025-03-10', 2, 1, 1, 40, 41), ('2025-03-10', 1, 2, 1, 0.025, 0.026),"
                              " ('2025-03-09', 2, 1, 1, 39, 40)"));
    const QString mitad = QStringLiteral(
        "Select Top 1 CMoFecha, %1CMoCompra, %1CMoVenta  From genCotizacionesMoneda "
        " Where CMoFecha IN (Select MAX(CMoFecha) from genCotizacionesMoneda  Where CMoFecha <= '2025-03-15'"
        " And CMoMoneda = %2 And CMoCotizaEn = %3 And CMoTipoCotizacion = 1) And CMoMoneda = %2 And CMoCotizaEn = %3"
        " And CMoTipoCotizacion = 1");
    rs = c.Abrir(mitad.arg(QString(), QStringLiteral("2"), QStringLiteral("1")) + QStringLiteral(" UNION ALL ")
                 + mitad.arg(QStringLiteral("1/"), QStringLiteral("1"), QStringLiteral("2")));
    ASSERT_FALSE(rs->Fin());
    EXPECT_EQ(rs->Fecha(QStringLiteral("CMoFecha")), QDate(2025, 3, 10));
    EXPECT_DOUBLE_EQ(rs->Numero(QStringLiteral("CMoCompra")), 40.0);
    rs->MoverSiguiente();
    ASSERT_FALSE(rs->Fin());
    EXPECT_NEAR(rs->Numero(QStringLiteral("CMoCompra")), 40.0, 1e-9); // the inverse half, named as the first
    rs->MoverSiguiente();
    EXPECT_TRUE(rs->Fin());
}

// The same patterns find the same legends on both engines: the case of every letter is
// folded (accented ones and "ñ" too), accents are not.
TEST_P(ConexionEnMotor, LikeNoDistingueMayusculasEnNingunaLetra)
{
    BaseDePrueba base(GetParam(), BaseDePrueba::Contenido::Esquema);
    Conexion &c = base.conexion();
    c.Ejecutar(QStringLiteral("Insert Into cceAsientos (AsiEmpresa, AsiEstado, AsiFechaAsiento, AsiLeyenda) Values"
                              " (1, 1, '2025-01-01', 'Caja chica ref. 12'), (1, 1, '2025-01-01', 'Banco'),"
                              " (1, 1, '2025-01-01', 'Área de ventas'), (1, 1, '2025-01-01', 'ÁREA COMÚN'),"
                              " (1, 1, '2025-01-01', 'area sin tilde'), (1, 1, '2025-01-01', 'Ñandú y Cía.')"));
    const struct
    {
        const char *patron;
        QStringList leyendas;
    } casos[] = {
        {"caja%REF%", {QStringLiteral("Caja chica ref. 12")}},
        {"área%", {QStringLiteral("ÁREA COMÚN"), QStringLiteral("Área de ventas")}},
        {"%común", {QStringLiteral("ÁREA COMÚN")}},
        {"area%", {QStringLiteral("area sin tilde")}},
        {"ñandÚ%", {QStringLiteral("Ñandú y Cía.")}},
        {"_anco", {QStringLiteral("Banco")}},
        {"%", {QStringLiteral("area sin tilde"), QStringLiteral("Banco"), QStringLiteral("Caja chica ref. 12"),
               QStringLiteral("Ñandú y Cía."), QStringLiteral("ÁREA COMÚN"), QStringLiteral("Área de ventas")}},
    };
    for (const auto &caso : casos) {
        auto rs = c.Abrir(QStringLiteral("Select AsiLeyenda From cceAsientos Where AsiLeyenda Like '%1'").arg(QString::fromUtf8(caso.patron)));
        QStringList leyendas;
        for (; !rs->Fin(); rs->MoverSiguiente())
            leyendas << rs->Texto(QStringLiteral("AsiLeyenda"));
        leyendas.sort();
        QStringList esperadas = caso.leyendas;
        esperadas.sort();
        EXPECT_EQ(leyendas, esperadas) << caso.patron;
    }
}

TEST_P(ConexionEnMotor, ErrorDeSintaxisDaLaRazonDelMotor)
{
    BaseDePrueba base(GetParam(), BaseDePrueba::Contenido::Esquema);
    try {
        base.conexion().Abrir(QStringLiteral("Select * From NoHayTabla"));
        FAIL() << "se esperaba un error";
    } catch (const ErrorBaseDatos &e) {
        EXPECT_TRUE(e.descripcion().contains(QStringLiteral("nohaytabla"), Qt::CaseInsensitive)) << e.what();
    }
}

// A PostgreSQL address: the password written in it or as ?password=, percent-decoded; a
// schema that is a plain name only; and neither password shown back.
TEST(DireccionBD, ClaveEsquemaYLoQueSeMuestra)
{
    const DireccionBD a = DireccionBD::Leer(QStringLiteral("postgresql://ana:se%23cre%40ta@srv:5433/libros?schema=contab"));
    EXPECT_EQ(a.usuario, QStringLiteral("ana"));
    EXPECT_EQ(a.clave, QStringLiteral("se#cre@ta"));
    EXPECT_EQ(a.puerto, 5433);
    EXPECT_EQ(a.base, QStringLiteral("libros"));
    EXPECT_EQ(a.esquema, QStringLiteral("contab"));
    EXPECT_EQ(DireccionBD::Leer(QStringLiteral("postgresql://ana@srv/libros?password=p%40ss")).clave, QStringLiteral("p@ss"));

    for (const char *bueno : {"", "public", "_contab_2026", "año"})
        EXPECT_TRUE(DireccionBD::EsquemaValido(QString::fromUtf8(bueno))) << bueno;
    for (const char *malo : {"public;dbname=otra", "2026", "a b", "a-b", "x'"})
        EXPECT_FALSE(DireccionBD::EsquemaValido(QString::fromUtf8(malo))) << malo;
    try {
        ConexionQt::Abrir(DireccionBD::Leer(QStringLiteral("postgresql://ana@localhost/libros?schema=public;dbname=otra")));
        ADD_FAILURE() << "se aceptó el esquema";
    } catch (const ErrorBaseDatos &e) {
        EXPECT_TRUE(e.descripcion().contains(QStringLiteral("no es un nombre válido"))) << e.what();
    }

    const QString visible = DireccionVisible(QStringLiteral("postgresql://ana:secreta@srv/libros?password=otra&schema=contab"));
    EXPECT_FALSE(visible.contains(QStringLiteral("secreta")) || visible.contains(QStringLiteral("otra"))) << visible.toStdString();
    EXPECT_TRUE(visible.contains(QStringLiteral("schema=contab"))) << visible.toStdString();
}

// The matcher alone: wildcards that have to go back, the escape, and what is no match.
TEST(Semejanza, ComodinesEscapeYMayusculas)
{
    const struct
    {
        const char *patron, *texto;
        char escape;
        bool coincide;
    } casos[] = {
        {"a%b%c", "aXbYbZc", 0, true},  {"a%b%c", "aXbYbZ", 0, false}, {"%aab", "aaab", 0, true},
        {"_", "", 0, false},            {"", "", 0, true},             {"%", "", 0, true},
        {"a_c", "abc", 0, true},        {"a_c", "ac", 0, false},       {"100!%", "100%", '!', true},
        {"100!%", "1000", '!', false},  {"a!_b", "a_b", '!', true},    {"a!_b", "axb", '!', false},
        {"ÁRBOL", "árbol", 0, true},    {"arbol", "árbol", 0, false},  {"%ÑU", "baño ñu", 0, true},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CoincideLike(QString::fromUtf8(c.patron), QString::fromUtf8(c.texto), c.escape ? QChar(c.escape) : QChar()), c.coincide)
            << c.patron << " " << c.texto;
}

INSTANCIAR_EN_MOTORES(ConexionEnMotor);

TEST(ConexionSQLite, ArchivosQueNoSePuedenAbrir)
{
    QTemporaryDir carpeta;
    const QString falta = carpeta.filePath(QStringLiteral("no-existe.sqlite"));
    EXPECT_THROW(ConexionQt::Abrir(DireccionBD::Leer(falta)), ErrorBaseDatos);
    EXPECT_FALSE(QFile::exists(falta)); // refusing must not leave an empty database behind

    const QString basura = carpeta.filePath(QStringLiteral("basura.sqlite"));
    QFile f(basura);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_THROW(ConexionQt::Abrir(DireccionBD::Leer(basura)), ErrorBaseDatos);

    EXPECT_THROW(ConexionQt::Abrir(DireccionBD::Leer(carpeta.filePath(QStringLiteral("no/hay/carpeta.sqlite"))), true),
                 ErrorBaseDatos);
}

TEST(ConexionPostgreSQL, ServidorQueNoRespondeFallaEnSegundos)
{
    // Nobody listens on this socket folder: the refusal must come back as an error.
    QTemporaryDir carpeta;
    EXPECT_THROW(ConexionQt::Abrir(DireccionBD::Leer(QStringLiteral("postgresql://nadie@/nada?host=") + carpeta.path()
                                                     + QStringLiteral("&port=1"))),
                 ErrorBaseDatos);
}

TEST(DireccionBD, LeeArchivoYDireccionesPostgreSQL)
{
    DireccionBD a = DireccionBD::Leer(QStringLiteral(" /tmp/mis datos.sqlite "));
    EXPECT_EQ(a.motor, Motor::SQLite);
    EXPECT_EQ(a.archivo, QStringLiteral("/tmp/mis datos.sqlite"));

    DireccionBD b = DireccionBD::Leer(QStringLiteral("postgresql://ana:secreta@db.local:5433/contable"));
    EXPECT_EQ(b.motor, Motor::PostgreSQL);
    EXPECT_EQ(b.usuario, QStringLiteral("ana"));
    EXPECT_EQ(b.clave, QStringLiteral("secreta"));
    EXPECT_EQ(b.servidor, QStringLiteral("db.local"));
    EXPECT_EQ(b.puerto, 5433);
    EXPECT_EQ(b.base, QStringLiteral("contable"));

    DireccionBD c = DireccionBD::Leer(QStringLiteral("postgres://postgres@/pruebas?host=/tmp/pg%20sock&port=54329&schema=t_1"));
    EXPECT_EQ(c.servidor, QStringLiteral("/tmp/pg sock"));
    EXPECT_EQ(c.puerto, 54329);
    EXPECT_EQ(c.esquema, QStringLiteral("t_1"));
    EXPECT_EQ(c.base, QStringLiteral("pruebas"));
}

} // namespace
